// The endless run's frame far down the track: the ship flown by the autopilot to 1 km and to
// 100 km (outside the timing), then the frames timed there, with the heap allocations of 1000
// steady frames counted first. The two figures should match: the track ahead is laid from the
// same pool however far the ship has come.
#include <benchmark/benchmark.h>

#include "AllocationCount.h"

#include "GameTypes.h"
#include "autopilot/Autopilot.h"
#include "endless/EndlessTrack.h"
#include "platform/app/Services.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderService.h"
#include "platform/ui/TextRaster.h"
#include "play/GameplayManager.h"

namespace {

void EndlessFrameAt(benchmark::State& state) {
  platform::log::SetStderr(false);
  platform::RegisterPlatformTypes();
  game::RegisterGameTypes();
  platform::Templates::SetAssetRoot(QUORVEL_SOURCE_ASSETS);
  platform::TextRaster::SetHeadless(true);
  platform::World world;
  world.time().fixedFrameDelta = 0.02f;
  world.AddService(std::make_unique<platform::Input>());
  world.AddService(std::make_unique<platform::PhysicsWorld>());
  world.AddService(std::make_unique<platform::AudioService>(std::make_unique<platform::SilentAudioBackend>()));
  world.AddService(std::make_unique<game::Autopilot>());
  world.AddService(platform::MakeRenderService(platform::RenderOptions{}));
  world.scenes().LoadNow(game::EndlessTrack::kScene);
  world.Frame();
  const game::EndlessTrack* track = world.FindFirstActive<game::EndlessTrack>();
  const float metres = static_cast<float>(state.range(0)) * 1000;
  const auto* gameplay = world.FindFirstActive<game::GameplayManager>();
  while (track->Distance() < metres && !gameplay->FailureStarted()) world.Frame();
  if (gameplay->FailureStarted()) {
    state.SkipWithError("the autopilot lost the ship before it got there");
    return;
  }
  constexpr int kCountedFrames = 1000;
  allocation::count = 0;
  allocation::counting = true;
  world.Step(kCountedFrames);
  allocation::counting = false;
  state.counters["allocs/frame"] = static_cast<double>(allocation::count) / kCountedFrames;
  for (auto _ : state) world.Frame();
  state.counters["km"] = track->Distance() / 1000;
}

}  // namespace

BENCHMARK(EndlessFrameAt)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond)->Iterations(20000);
BENCHMARK_MAIN();
