// The play scene: the cost of loading it (every restart and level change reloads it), of one
// frame of play headless, with the ship flying on its own or the autopilot flying it, with the
// heap allocations of a frame, of the autopilot's planning alone, and of the end of a level.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "AllocationCount.h"

#include "GameTypes.h"
#include "autopilot/Autopilot.h"
#include "platform/app/DeviceInfo.h"
#include "platform/app/Services.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/RenderService.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/TextRaster.h"
#include "play/PlayerMovement.h"
#include "records/LevelRun.h"
#include "state/PrefKeys.h"

namespace {

std::unique_ptr<platform::World> MakeWorld(bool autopilot = true) {
  platform::log::SetStderr(false);
  platform::RegisterPlatformTypes();
  game::RegisterGameTypes();
  platform::Templates::SetAssetRoot(QUORVEL_SOURCE_ASSETS);
  platform::TextRaster::SetHeadless(true);  // as in a headless run of the game: no renderer, no text drawn
  auto world = std::make_unique<platform::World>();
  world->time().fixedFrameDelta = 0.02f;
  world->AddService(std::make_unique<platform::Input>());
  world->AddService(std::make_unique<platform::FocusNavigator>());  // as in the game: the header's back key
  world->AddService(std::make_unique<platform::PhysicsWorld>());
  world->AddService(std::make_unique<platform::AudioService>(std::make_unique<platform::SilentAudioBackend>()));
  if (autopilot) world->AddService(std::make_unique<game::Autopilot>());
  // As in a headless run: nothing drawn, the frame's 2D list emptied at its end.
  world->AddService(platform::MakeRenderService(platform::RenderOptions{}));
  platform::Prefs(*world).SetInt(game::keys::kSelectedGalaxyIndex, 2);
  platform::Prefs(*world).SetInt(game::keys::kSelectedLevelIndex, 9);
  return world;
}

void LoadPlayScene(benchmark::State& state) {
  auto world = MakeWorld();
  world->scenes().LoadNow("Gameplay2.0");
  for (auto _ : state) {
    world->scenes().LoadNow("Gameplay2.0");
    world->Frame();
  }
  state.counters["objects"] = static_cast<double>(world->AllObjects().size());
}

// Frames of steady play; every 1500 frames, outside the timing, the scene is loaded afresh. The
// heap allocations are counted over the same 1000 frames of play each run, before the timing,
// so the figure does not depend on how far the timed frames got.
void Play(benchmark::State& state, bool autopilot) {
  auto world = MakeWorld(autopilot);
  world->scenes().LoadNow("Gameplay2.0");
  world->Step(50);
  constexpr int kCountedFrames = 1000;
  allocation::count = 0;
  allocation::counting = true;
  world->Step(kCountedFrames);
  allocation::counting = false;
  state.counters["allocs/frame"] = static_cast<double>(allocation::count) / kCountedFrames;
  world->scenes().LoadNow("Gameplay2.0");
  world->Step(50);
  for (auto _ : state) {
    world->Frame();
    if (world->time().frameCount % 1500 == 0) {
      state.PauseTiming();
      world->scenes().LoadNow("Gameplay2.0");
      world->Step(50);
      state.ResumeTiming();
    }
  }
}

void PlayFrame(benchmark::State& state) { Play(state, true); }
void PlayFrameShipFlying(benchmark::State& state) { Play(state, false); }

// Surveying the level and planning as the autopilot does, frame after frame along the whole of
// the last level, its moving obstacles included: the plan flown and a jump committed to carry
// over from one frame to the next. The world's own frames run outside the timing.
void AutopilotPlan(benchmark::State& state) {
  auto world = MakeWorld();
  world->scenes().LoadNow("Gameplay2.0");
  world->Step(50);
  game::autopilot::Pilot pilot;
  for (auto _ : state) {
    const game::Flight flight = game::Autopilot::FlightOf(*world->FindFirstActive<game::PlayerMovement>());
    const auto& level = world->GetService<game::Autopilot>()->Survey(*world, flight, 0.02f, 80);
    pilot.NextFrame();
    game::autopilot::Control control = pilot.Fly(level, game::Autopilot::ShipOf(*world, flight), 0.02f, 80);
    benchmark::DoNotOptimize(control);
    state.PauseTiming();
    world->Frame();
    if (world->time().frameCount % 1500 == 0) world->scenes().LoadNow("Gameplay2.0");
    state.ResumeTiming();
  }
}

// The end of the first level as the autopilot flies it, in a data folder of its own so the run is
// kept as the level's best as a player's first clear is: the time of the frame the run ends, its
// heap allocations, and those per frame of the two seconds after it (the cleared panel comes in).
void LevelEnd(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / "quorvel-bench-level-end";
  platform::DeviceInfo::SetDataDir(data.string());
  auto world = MakeWorld();
  platform::Prefs(*world).SetInt(game::keys::kSelectedGalaxyIndex, 0);
  platform::Prefs(*world).SetInt(game::keys::kSelectedLevelIndex, 0);
  constexpr int kAfterFrames = 100;
  long endAllocs = 0, afterAllocs = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(data);
    world->scenes().LoadNow("Gameplay2.0");
    world->Frame();
    const game::LevelRun* run = world->FindFirstActive<game::LevelRun>();
    for (int i = 0; run && !run->Ended() && i < 20000; ++i) {
      allocation::count = 0;
      allocation::counting = true;
      const auto start = std::chrono::steady_clock::now();
      world->Frame();
      const auto took = std::chrono::steady_clock::now() - start;
      allocation::counting = false;
      if (run->Ended()) {
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        endAllocs += allocation::count;
      }
    }
    if (!run || !run->Ended()) {
      state.SkipWithError("the autopilot did not finish the level");
      break;
    }
    allocation::count = 0;
    allocation::counting = true;
    world->Step(kAfterFrames);
    allocation::counting = false;
    afterAllocs += allocation::count;
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["allocs/end frame"] = static_cast<double>(endAllocs) / runs;
  state.counters["allocs/frame after"] = static_cast<double>(afterAllocs) / runs / kAfterFrames;
  std::filesystem::remove_all(data);
  platform::DeviceInfo::SetDataDir("");
}

}  // namespace

BENCHMARK(LoadPlayScene)->Unit(benchmark::kMillisecond);
BENCHMARK(PlayFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlayFrameShipFlying)->Unit(benchmark::kMicrosecond);
BENCHMARK(AutopilotPlan)->Unit(benchmark::kMicrosecond);
BENCHMARK(LevelEnd)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);
BENCHMARK_MAIN();
