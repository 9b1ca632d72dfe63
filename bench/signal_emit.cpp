// Cost and heap allocations of emitting a signal to eight listeners: four delegates (member
// operations of live components) and four kept callables (lambdas with captures, two tied to an
// owner). "allocs/emit" counts what an emission allocates (expected 0).
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCount.h"
#include "platform/core/Log.h"
#include "platform/core/Signal.h"
#include "platform/core/World.h"

namespace {

class Listener : public platform::Component {
 public:
  long heard = 0;
  void On(int v) { heard += v; }
};

void SignalEmitEightListeners(benchmark::State& state) {
  platform::log::SetStderr(false);
  platform::World world;
  world.scenes().NewEmptyScene("Bench");
  platform::Signal<int> signal;
  long total = 0;
  const std::string label = "a capture too large for any small buffer of a function object";
  for (int i = 0; i < 4; ++i) {
    auto* l = world.CreateObject("L" + std::to_string(i))->AddComponent<Listener>();
    signal.Connect(platform::Bound<&Listener::On>(l));
    if (i % 2) {
      signal.Connect(l, [&total, label](int v) { total += v + static_cast<long>(label.size()); });
    } else {
      signal.Connect([&total, i](int v) { total += v * i; });
    }
  }
  long allocs = 0, emits = 0;
  for (auto _ : state) {
    allocation::count = 0;
    allocation::counting = true;
    signal.Emit(1);
    allocation::counting = false;
    allocs += allocation::count;
    ++emits;
  }
  benchmark::DoNotOptimize(total);
  state.counters["allocs/emit"] = static_cast<double>(allocs) / static_cast<double>(emits);
}

}  // namespace

BENCHMARK(SignalEmitEightListeners)->Unit(benchmark::kNanosecond);
BENCHMARK_MAIN();
