// The shared clip cache. Our own clips are made lazily so start-up pays only for the ones a
// scene actually names.
#include "platform/audio/SoundClip.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/audio/ClipSynthesis.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

struct ClipStore {
  std::mutex mutex;
  std::map<std::string, ClipRef> clips;
};

ClipStore& Store() {
  static ClipStore store;
  return store;
}

}  // namespace

ClipRef SoundClips::Get(const std::string& name) {
  ClipStore& store = Store();
  std::lock_guard lock(store.mutex);
  if (auto it = store.clips.find(name); it != store.clips.end()) return it->second;
  std::optional<SoundClip> made = ClipSynthesis::Make(name);
  if (!made) return nullptr;
  ClipRef clip = std::make_shared<const SoundClip>(std::move(*made));
  store.clips[name] = clip;
  return clip;
}

void SoundClips::Register(const std::string& name, ClipRef clip) {
  ClipStore& store = Store();
  std::lock_guard lock(store.mutex);
  if (clip) {
    store.clips[name] = std::move(clip);
  } else {
    store.clips.erase(name);
  }
}

std::vector<std::string> SoundClips::Names() {
  std::vector<std::string> names = ClipSynthesis::Names();
  {
    ClipStore& store = Store();
    std::lock_guard lock(store.mutex);
    for (auto& [name, clip] : store.clips) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

void Codec<ClipRef>::Read(ClipRef& v, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    v.reset();
    return;
  }
  if (!j.is_string()) ctx.Fail("expected the name of a sound clip");
  const std::string name = j.get<std::string>();
  v = SoundClips::Get(name);
  if (!v) {
    std::string known;
    for (const std::string& n : SoundClips::Names()) known += (known.empty() ? "" : ", ") + n;
    ctx.Fail(Str("no sound clip is named '", name, "' (known: ", known, ")"));
  }
}

}  // namespace platform
