// Cost of one engine frame for a scene of N objects, each with a per-frame component, and for one
// where most components have no per-frame hook.
#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

class Spin : public platform::Component {
 public:
  void Update() override { transform().Rotate(platform::Vec3(0, 90 * world().DeltaTime(), 0)); }
};

// Like most components of a level (colliders, renderers, markers): no per-frame hook.
class Marker : public platform::Component {};

// An empty scene at 60 frames a second.
void Prepare(platform::World& world) {
  platform::log::SetStderr(false);
  world.scenes().NewEmptyScene("Bench");
  world.time().fixedFrameDelta = 1.0f / 60.0f;
}

// N objects, one in `spinEvery` turning; with `markers`, each also has a component without hooks.
void FrameOf(benchmark::State& state, int spinEvery, bool markers) {
  platform::World world;
  Prepare(world);
  for (int i = 0; i < state.range(0); ++i) {
    platform::SceneObject* o = world.CreateObject("o" + std::to_string(i));
    if (markers) o->AddComponent<Marker>();
    if (i % spinEvery == 0) o->AddComponent<Spin>();
  }
  world.Step(2);
  for (auto _ : state) world.Frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void FrameOfObjects(benchmark::State& state) { FrameOf(state, 1, false); }
// The passes should cost in proportion to the turning ones.
void FrameOfMostlyIdleObjects(benchmark::State& state) { FrameOf(state, 50, true); }

void FrameOfNestedObjects(benchmark::State& state) {
  platform::World world;
  Prepare(world);
  // Ten roots with chains of children: activity checks walk up the parents.
  for (int i = 0; i < state.range(0); ++i) {
    platform::SceneObject* parent = i % 10 == 0 ? nullptr : world.AllObjects().back();
    platform::SceneObject* o = world.CreateObject("o", parent ? &parent->transform() : nullptr);
    o->AddComponent<Spin>();
  }
  world.Frame();
  for (auto _ : state) world.Frame();
}

}  // namespace

BENCHMARK(FrameOfObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameOfMostlyIdleObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameOfNestedObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
