// Real pixels of a moving obstacle: a gate's boom drawn by the GL renderer (offscreen) standing
// up at rest, leaning half way through its swing, and lying flat across the floor at its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../../platform/render/RenderTestSupport.h"
#include "platform/core/Log.h"
#include "platform/render/ImageFile.h"
#include "platform/render/RenderSettings.h"
#include "play/obstacles/OscillateRotationFixed.h"

namespace {

using namespace platform;
using rendertest::PixelAt;

class ObstacleScreenshot : public rendertest::GlRenderWorld {
 protected:
  void SetUp() override {
    log::SetStderr(false);
    GlRenderWorld::SetUp();
    if (IsSkipped()) return;
    world.time().fixedFrameDelta = 0.02f;
    RenderSettings::Current().skyEnabled = false;  // a plain dark background behind the boom
    camera = MakeCamera({0, 1.5f, -7});
    // The hinge at the left; the boom stands up from it and folds down to the right.
    hinge = world.CreateObject("Hinge");
    hinge->transform().SetPosition({-1.5f, 0, 0});
    SceneObject* boom = MakeBox("Boom", {0, 0, 0}, Color{1, 0.2f, 0.2f, 1}, Color{1, 0.2f, 0.2f, 1});
    boom->transform().SetParent(&hinge->transform(), false);
    boom->transform().SetLocalPosition({0, 1.5f, 0});
    boom->transform().SetLocalScale({0.3f, 3, 0.3f});
    gate = hinge->AddComponent<game::OscillateRotationFixed>();
    gate->rotationAxis = {0, 0, 1};
    gate->rotationAngle = -90;
  }
  void TearDown() override {
    GlRenderWorld::TearDown();
    log::SetStderr(true);
  }
  // How bright the picture is where a point of the hinge's own frame now shows.
  float BrightnessAt(const Image& shot, Vec3 local) const {
    return PixelAt(shot, camera->WorldToScreenPoint(hinge->transform().TransformPoint(local))).Sum();
  }
  float BrightnessAtWorld(const Image& shot, Vec3 p) const {
    return PixelAt(shot, camera->WorldToScreenPoint(p)).Sum();
  }
  void Keep(const Image& shot, const std::string& name) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "quorvel-obstacle-screenshots";
    std::filesystem::create_directories(dir);
    WritePng((dir / name).string(), shot);
  }

  Camera* camera = nullptr;
  SceneObject* hinge = nullptr;
  game::OscillateRotationFixed* gate = nullptr;
};

TEST_F(ObstacleScreenshot, AGateBoomStandsLeansAndLiesFlatAsItSwings) {
  const Vec3 upright{-1.5f, 2.5f, 0}, flat{1.0f, 0, 0}, leaning{-1.5f + 1.77f, 1.77f, 0};
  Image rest = Frame(1);
  Keep(rest, "gate-rest.png");
  EXPECT_GT(BrightnessAtWorld(rest, upright), 0.9f) << "the boom stands up at rest";
  EXPECT_LT(BrightnessAtWorld(rest, flat), 0.3f);

  // Frame n shows the swing (n - 1) * 0.02 s in: frame 26 is half way through the first swing.
  Image mid = Frame(25);
  Keep(mid, "gate-mid-swing.png");
  EXPECT_GT(BrightnessAtWorld(mid, leaning), 0.9f) << "the boom leans at 45 degrees";
  EXPECT_LT(BrightnessAtWorld(mid, upright), 0.3f);
  EXPECT_LT(BrightnessAtWorld(mid, flat), 0.3f);

  Image down = Frame(28);  // the swing ended at frame 51: the pause with the boom down
  Keep(down, "gate-down.png");
  EXPECT_GT(BrightnessAtWorld(down, flat), 0.9f) << "the boom lies across the floor";
  EXPECT_LT(BrightnessAtWorld(down, upright), 0.3f);
  EXPECT_GT(BrightnessAt(down, {0, 2.5f, 0}), 0.9f) << "the boom's far end, wherever the hinge has turned it";
}

}  // namespace
