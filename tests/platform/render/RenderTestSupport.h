// Shared set-up for the render tests: a fresh World with the render types registered, and for
// drawing tests a real offscreen GL surface (SDL's offscreen driver on Mesa).
#pragma once

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/display/Display.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Screen.h"

namespace rendertest {

class RenderWorld : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform::RegisterRenderTypes(); }
  void SetUp() override {
    platform::RenderSettings::Reset();
    platform::DrawList2D::Current().Clear();
    platform::DebugDraw::Clear();
    platform::Screen::Set(540, 960);
    world.scenes().NewEmptyScene("RenderTest");
  }
  void TearDown() override {
    platform::RenderSettings::Reset();
    platform::DrawList2D::Current().Clear();
  }

  platform::SceneObject* MakeBox(const std::string& name, platform::Vec3 pos, platform::Color color,
                                 platform::Color emission = {0, 0, 0, 1}) {
    platform::SceneObject* o = world.CreateObject(name);
    o->transform().SetPosition(pos);
    auto* r = o->AddComponent<platform::MeshRenderer>();
    r->mesh = platform::Meshes::Shape("box");
    r->Material().color = color;
    r->Material().emission = emission;
    return o;
  }
  platform::Camera* MakeCamera(platform::Vec3 pos, platform::Vec3 euler = {0, 0, 0}) {
    platform::SceneObject* o = world.CreateObject("Camera");
    o->transform().SetPosition(pos);
    o->transform().SetEulerAngles(euler);
    return o->AddComponent<platform::Camera>();
  }
  // A white unlit box turned 30 degrees in the middle of a black view, bloom off: how its
  // slanted edges come out shows how the frame was filtered or stretched.
  void MakeSlantedBoxScene() {
    platform::Camera* cam = MakeCamera({0, 0, 0});
    cam->clearToSky = false;
    cam->clearColor = {0, 0, 0, 1};
    platform::SceneObject* box = MakeBox("Box", {0, 0, 4}, {1, 1, 1, 1});
    box->transform().SetEulerAngles({0, 0, 30});
    box->GetComponent<platform::MeshRenderer>()->Material().unlit = true;
    platform::RenderSettings::Current().bloomIntensity = 0;
  }

  platform::World world;
};

struct Rgb {
  float r, g, b;  // 0..1
  float Sum() const { return r + g + b; }
  float DistanceTo(Rgb o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

inline Rgb PixelAt(const platform::Image& img, int x, int y) {
  x = std::clamp(x, 0, img.width - 1);
  y = std::clamp(y, 0, img.height - 1);
  const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}
inline Rgb PixelAt(const platform::Image& img, platform::Vec3 screen) {
  return PixelAt(img, static_cast<int>(screen.x), static_cast<int>(screen.y));
}

// A World drawing through a real offscreen GL context; skips when none can be made at all.
class GlRenderWorld : public RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    if (::testing::Test::IsSkipped()) return;
    OpenRenderer(DefaultOptions());
  }
  virtual platform::RenderOptions DefaultOptions() {
    platform::RenderOptions o;
    o.mode = platform::RenderOptions::Mode::Offscreen;
    o.openWindow = platform::WindowMaker();
    o.width = 540;
    o.height = 960;
    return o;
  }
  void OpenRenderer(const platform::RenderOptions& options) {
    render = world.AddService(platform::MakeRenderService(options));
    if (!render->Drawing()) GTEST_SKIP() << "no OpenGL context can be made here";
  }
  platform::Image Frame(int frames = 1) {
    world.Step(frames);
    return render->Capture();
  }

  platform::RenderService* render = nullptr;
};

}  // namespace rendertest
