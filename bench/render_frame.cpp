// Cost of one full frame through the real renderer: 1080x1920 offscreen, 300 lit meshes of
// mixed shapes (some glowing, some see-through), a particle system, sky, fog, bloom, and a
// screen covered with about 200 2D quads (solid and textured).
#include <benchmark/benchmark.h>
#include <time.h>

#include <iterator>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/display/Display.h"
#include "platform/render/Camera.h"
#include "platform/render/Draw2D.h"
#include "platform/render/GlApi.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTypes.h"

using namespace platform;

namespace {

void BuildScene(World& world) {
  SceneObject* cam = world.CreateObject("Camera");
  cam->transform().SetPosition({0, 4, -12});
  cam->transform().SetEulerAngles({10, 0, 0});
  cam->AddComponent<Camera>()->farClip = 200;
  SceneObject* sun = world.CreateObject("Sun");
  sun->transform().LookAt({0.5f, -0.8f, 0.4f});
  sun->AddComponent<Light>();
  RenderSettings& rs = RenderSettings::Current();
  rs.fog = true;
  rs.fogStart = 20;
  rs.fogEnd = 120;

  const char* shapes[] = {"box", "sphere", "cylinder", "cone", "capsule", "torus", "saucer"};
  Random rnd(7);
  for (int i = 0; i < 300; ++i) {
    SceneObject* o = world.CreateObject("Mesh");
    // Spread through the view: a corridor ahead of the camera.
    o->transform().SetPosition({rnd.Range(-10.0f, 10.0f), rnd.Range(-3.0f, 8.0f), rnd.Range(0.0f, 90.0f)});
    o->transform().SetEulerAngles({rnd.Range(0.0f, 360.0f), rnd.Range(0.0f, 360.0f), 0});
    o->transform().SetLocalScale(Vec3(rnd.Range(0.6f, 2.0f)));
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = Meshes::Shape(shapes[i % 7]);
    Material& m = r->Material();
    m.color = {rnd.Value(), rnd.Value(), rnd.Value(), i % 10 == 0 ? 0.5f : 1.0f};
    if (i % 4 == 0) m.emission = {rnd.Value(), rnd.Value(), 1, 1};
  }
  SceneObject* fx = world.CreateObject("Sparks");
  fx->transform().SetPosition({0, 2, 10});
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->emissionRate = 200;
  ps->speed = 3;
}

void AddQuads(const ImageRef& icon) {
  // A 10 x 20 grid of tiles over the whole screen, every other one textured.
  DrawList2D& list = DrawList2D::Current();
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 10; ++x) {
      Quad2D q;
      q.rect = {x * 108.0f + 4, y * 96.0f + 4, 100, 88};
      q.color = {1, 1, 1, 0.25f};
      if ((x + y) % 2) q.image = icon;
      q.layer = y < 2 ? Layer2D::Gui : Layer2D::Canvas;
      list.Add(q);
    }
  }
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct FrameSetup {
  int msaa = 0;
  bool edges = true;
  float scale = 1;
  bool sky = true;
  bool bloom = true;
  bool timePasses = false;
};

// Counter names of the per-pass CPU times, by RenderPass.
constexpr const char* kPassCounters[] = {"meshesMs", "skyMs", "blendedMs", "bloomMs", "finishMs", "quads2DMs"};
static_assert(std::size(kPassCounters) == static_cast<size_t>(RenderPass::Count));

void RenderFrames(benchmark::State& state, const FrameSetup& setup) {
  log::SetStderr(false);
  RegisterRenderTypes();
  World world;
  world.scenes().NewEmptyScene("Bench");
  RenderOptions options;
  options.mode = RenderOptions::Mode::Offscreen;
  options.openWindow = WindowMaker();
  options.width = 1080;
  options.height = 1920;
  options.msaaSamples = setup.msaa;
  options.edgeSmoothing = setup.edges;
  options.renderScale = setup.scale;
  options.timePasses = setup.timePasses;
  RenderService* render = world.AddService(MakeRenderService(options));
  if (!render->Drawing()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  BuildScene(world);
  RenderSettings::Current().skyEnabled = setup.sky;
  if (!setup.bloom) RenderSettings::Current().bloomIntensity = 0;
  auto icon = std::make_shared<Image>();
  icon->Resize(64, 64);
  for (size_t i = 0; i < icon->rgba.size(); ++i) icon->rgba[i] = static_cast<uint8_t>(i * 7);
  // Warm up: shaders, uploads, particles up to their steady number.
  for (int i = 0; i < 30; ++i) {
    AddQuads(icon);
    world.Step(1);
  }
  glFinish();
  const double mainBefore = ThreadCpuMs();
  double passMs[std::size(kPassCounters)] = {};
  for (auto _ : state) {
    AddQuads(icon);
    world.Step(1);
    glFinish();  // the frame is only done when the GL has drawn it
    for (size_t p = 0; p < std::size(passMs); ++p) passMs[p] += render->Stats().passMs[p];
  }
  if (setup.timePasses) {
    for (size_t p = 0; p < std::size(passMs); ++p) {
      state.counters[kPassCounters[p]] = passMs[p] / static_cast<double>(state.iterations());
    }
  }
  // The calling thread's own share: the game, and the GL's vertex work and binning, which no
  // rasteriser thread takes over; with many cores it, not the pixels, bounds the wall time.
  state.counters["mainThreadMs"] = (ThreadCpuMs() - mainBefore) / static_cast<double>(state.iterations());
  state.counters["meshesDrawn"] = render->Stats().meshesDrawn;
  state.counters["triangles"] = render->Stats().triangles;
  state.counters["drawCalls"] = render->Stats().drawCalls;
  state.counters["quads2D"] = render->Stats().quads2D;
  state.counters["particles"] = render->Stats().particles;
  RenderSettings::Reset();
}

void BM_RenderFrame(benchmark::State& state) {
  RenderFrames(state, {.msaa = static_cast<int>(state.range(0)),
                       .edges = state.range(1) != 0,
                       .scale = static_cast<float>(state.range(2)) / 100.0f});
}
// The game's default frame (edge filter, full size) with the sky or the glow left out: what each
// of those passes costs is the difference from the whole frame.
void BM_RenderPasses(benchmark::State& state) {
  RenderFrames(state, {.sky = state.range(0) != 0, .bloom = state.range(1) != 0});
}
// The game's default frame, waiting for the GL after every pass to book each one's CPU time (of
// every thread: the rasteriser's too) to a counter; at 3D scales of 100 and 50 percent.
void BM_RenderPassCosts(benchmark::State& state) {
  RenderFrames(state, {.scale = static_cast<float>(state.range(0)) / 100.0f, .timePasses = true});
}
// The arguments: the multisample count, 0 (as offscreen and on software GL) or 4 (windows),
// whether the edge filter runs (it only runs without multisampling; the game's default), and the
// 3D scene's share of the window's size in percent (the setting for slow devices).
// CPU time is that of the whole process: with software GL it shows the work the frame took
// across every rasteriser thread, steadier than wall time on a busy machine.
BENCHMARK(BM_RenderFrame)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->ArgNames({"msaa", "edges", "scale"})
    ->Args({0, 0, 100})
    ->Args({0, 1, 100})
    ->Args({0, 1, 50})
    ->Args({4, 0, 100});
BENCHMARK(BM_RenderPasses)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->ArgNames({"sky", "bloom"})
    ->Args({0, 1})
    ->Args({1, 0});
BENCHMARK(BM_RenderPassCosts)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->ArgName("scale")
    ->Arg(100)
    ->Arg(50);

}  // namespace

BENCHMARK_MAIN();
