// Cost of the tween pass for N objects swinging for ever, and the heap allocations it makes
// per frame once running (expected: none).
#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"

namespace {

void FrameOfSwingingObjects(benchmark::State& state) {
  platform::log::SetStderr(false);
  platform::World world;
  world.scenes().NewEmptyScene("Bench");
  world.time().fixedFrameDelta = 1.0f / 60.0f;
  for (int i = 0; i < state.range(0); ++i) {
    platform::SceneObject* o = world.CreateObject("o" + std::to_string(i));
    platform::tween::MoveTo(*o, {.y = 2}, {.time = 1, .loop = platform::tween::Loop::BackAndForth});
    platform::tween::RotateTo(*o, {.z = 30}, {.time = 0.7f, .loop = platform::tween::Loop::Repeat});
  }
  world.Frame();
  allocation::count = 0;
  allocation::counting = true;
  for (auto _ : state) world.Frame();
  allocation::counting = false;
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocation::count) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(FrameOfSwingingObjects)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
