// Cost of the video layer on the splash clip: one picture decoded and converted, opening.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/video/VideoBackend.h"

using namespace platform;
static const std::string kSplash = std::string(QUORVEL_SOURCE_ASSETS) + "/video/splash.mp4";

static void DecodeOnePicture(benchmark::State& state) {
  std::string error;
  auto backend = MakeFfmpegVideoBackend();
  auto clip = backend->Open(kSplash, error);
  VideoFrame frame;
  double t = 0;
  for (auto _ : state) {
    if (clip->AdvanceTo(t, frame, error) != VideoClip::Advance::NewPicture) state.SkipWithError("no picture");
    // Each iteration asks for a time 1/30 s later and counts as an error unless that yields a new
    // picture.
    t += 1.0 / 30;
    // Rewinds, untimed, before t reaches the end; the 1 ms margin absorbs rounding in the summed
    // t. For a 2 s clip, t = 2.0 after 60 pictures exceeds 1.999 and restarts at 0.
    if (t > clip->Length() - 1e-3) {
      state.PauseTiming();
      clip->Rewind(error);
      t = 0;
      state.ResumeTiming();
    }
  }
  state.counters["pictures/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(DecodeOnePicture)->Unit(benchmark::kMillisecond);

// The backend is made once, outside the timing; the handle Open returns is dropped within the
// iteration, so releasing it is timed too.
static void OpenDecoding(benchmark::State& state) {
  std::string error;
  auto backend = MakeFfmpegVideoBackend();
  for (auto _ : state) benchmark::DoNotOptimize(backend->Open(kSplash, error));
}
BENCHMARK(OpenDecoding)->Unit(benchmark::kMillisecond);

static void OpenTimed(benchmark::State& state) {
  std::string error;
  auto backend = MakeTimedVideoBackend();
  for (auto _ : state) benchmark::DoNotOptimize(backend->Open(kSplash, error));
}
BENCHMARK(OpenTimed)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
