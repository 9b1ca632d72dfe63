// Sound clips: mono 16-bit sample data with a name. The game's own clips are synthesised by our
// code the first time their samples are read (a scene naming one costs nothing, and a silent run
// never makes its looping music) and then shared; data files name a clip by that name.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace platform {

struct SoundClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<int16_t> samples;  // mono; empty in a clip made on first use: read Samples()

  // A clip whose samples `make` produces the first time they are read, on whichever thread
  // reads them first (the others wait). `make` must give samples at `sampleRate`.
  static std::shared_ptr<const SoundClip> MadeOnFirstUse(std::string name, int sampleRate,
                                                         std::function<std::vector<int16_t>()> make);
  // The samples; makes them now if they are still to be made.
  const std::vector<int16_t>& Samples() const;
  // Whether there is anything to play, without making the samples: a clip made on first use
  // always has some (our synthesised clips are never empty).
  bool HasSamples() const { return maker_ || !samples.empty(); }
  // Seconds; makes the samples if they are still to be made.
  float Length() const {
    return sampleRate > 0 ? static_cast<float>(static_cast<double>(Samples().size()) / sampleRate) : 0.0f;
  }

 private:
  struct Maker;
  std::shared_ptr<Maker> maker_;
};
using ClipRef = std::shared_ptr<const SoundClip>;

class SoundClips {
 public:
  // The clip with this name: a registered one, else one of ours (the same clip every time, its
  // samples made on first use); nullptr if unknown.
  static ClipRef Get(const std::string& name);
  // Adds or replaces a clip under `name` (tests, generated content). A null clip removes it.
  static void Register(const std::string& name, ClipRef clip);
  // Every name Get answers: our synthesised clips and the registered ones, sorted.
  static std::vector<std::string> Names();
  // Starts making these clips' samples on another thread, so start-up can do other work
  // meanwhile; a read that arrives first waits for that clip only. The future is ready when all
  // are made.
  static std::future<void> PrepareInBackground(std::vector<std::string> names);
};

template <>
struct Codec<ClipRef> {
  static constexpr const char* kind = "clip";
  static constexpr bool reusable = true;  // one shared, unchanging asset per name
  static void Read(ClipRef& v, const Json& j, LoadContext& ctx);
  static Json Write(const ClipRef& v, SaveContext&) { return v ? Json(v->name) : Json(); }
};

}  // namespace platform
