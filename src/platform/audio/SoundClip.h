// Sound clips: mono 16-bit sample data with a name. The game's own clips are synthesised by our
// code the first time they are asked for and then shared; data files name a clip by that name.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace platform {

struct SoundClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<int16_t> samples;  // mono

  // Seconds.
  float Length() const {
    return sampleRate > 0 ? static_cast<float>(static_cast<double>(samples.size()) / sampleRate) : 0.0f;
  }
};
using ClipRef = std::shared_ptr<const SoundClip>;

class SoundClips {
 public:
  // The clip with this name: a registered one, else one of ours made now (once); nullptr if unknown.
  static ClipRef Get(const std::string& name);
  // Adds or replaces a clip under `name` (tests, generated content). A null clip removes it.
  static void Register(const std::string& name, ClipRef clip);
  // Every name Get answers: our synthesised clips and the registered ones, sorted.
  static std::vector<std::string> Names();
  // Starts making these clips on another thread, so start-up can do other work meanwhile; a Get
  // that arrives first waits for that clip only. The future is ready when all are made.
  static std::future<void> PrepareInBackground(std::vector<std::string> names);
};

template <>
struct Codec<ClipRef> {
  static constexpr const char* kind = "clip";
  static void Read(ClipRef& v, const Json& j, LoadContext& ctx);
  static Json Write(const ClipRef& v, SaveContext&) { return v ? Json(v->name) : Json(); }
};

}  // namespace platform
