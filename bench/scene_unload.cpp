// Cost of unloading a scene of N root objects, each with a component, some with a routine and
// a delayed call pending: the load of the next scene waits for all of it.
#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

class Waiter : public platform::Component {
 public:
  void Start() override {
    StartRoutine(Wait());
    CallLater([] {}, 60);
  }
  platform::Routine Wait() { co_await platform::WaitSeconds(60); }
};

void UnloadSceneOfRoots(benchmark::State& state) {
  platform::log::SetStderr(false);
  platform::World world;
  world.time().fixedFrameDelta = 1.0f / 60.0f;
  for (auto _ : state) {
    state.PauseTiming();
    world.scenes().NewEmptyScene("Full");
    for (int i = 0; i < state.range(0); ++i) {
      platform::SceneObject* o = world.CreateObject("o");
      platform::SceneObject* child = world.CreateObject("child", &o->transform());
      if (i % 10 == 0)
        child->AddComponent<Waiter>();
      else
        child->AddComponent<platform::Component>();
    }
    world.Frame();
    state.ResumeTiming();
    world.scenes().NewEmptyScene("Empty");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(UnloadSceneOfRoots)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
