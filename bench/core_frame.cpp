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

void FrameOfObjects(benchmark::State& state) {
  platform::log::SetStderr(false);
  platform::World world;
  world.scenes().NewEmptyScene("Bench");
  world.time().fixedFrameDelta = 1.0f / 60.0f;
  for (int i = 0; i < state.range(0); ++i) {
    platform::SceneObject* o = world.CreateObject("o" + std::to_string(i));
    o->AddComponent<Spin>();
  }
  world.Frame();
  for (auto _ : state) world.Frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void FrameOfNestedObjects(benchmark::State& state) {
  platform::log::SetStderr(false);
  platform::World world;
  world.scenes().NewEmptyScene("Bench");
  world.time().fixedFrameDelta = 1.0f / 60.0f;
  // Ten roots with chains of children: activity checks walk up the parents.
  for (int i = 0; i < state.range(0); ++i) {
    platform::SceneObject* parent = i % 10 == 0 ? nullptr : world.AllObjects().back();
    platform::SceneObject* o = world.CreateObject("o", parent ? &parent->transform() : nullptr);
    o->AddComponent<Spin>();
  }
  world.Frame();
  for (auto _ : state) world.Frame();
}

// A scene like a level: most components have no per-frame hook (colliders, renderers, markers),
// one in fifty turns. The passes should cost in proportion to the turning ones.
class Marker : public platform::Component {};

void FrameOfMostlyIdleObjects(benchmark::State& state) {
  platform::log::SetStderr(false);
  platform::World world;
  world.scenes().NewEmptyScene("Bench");
  world.time().fixedFrameDelta = 1.0f / 60.0f;
  for (int i = 0; i < state.range(0); ++i) {
    platform::SceneObject* o = world.CreateObject("o" + std::to_string(i));
    o->AddComponent<Marker>();
    if (i % 50 == 0) o->AddComponent<Spin>();
  }
  world.Step(2);
  for (auto _ : state) world.Frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(FrameOfMostlyIdleObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameOfObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameOfNestedObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
