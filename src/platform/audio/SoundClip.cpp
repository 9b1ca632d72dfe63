// The shared clip cache. Our own clips are made lazily so start-up pays only for the ones a
// scene actually names; each is made exactly once even when several threads ask at once, and
// making one does not hold up a Get for another.
#include "platform/audio/SoundClip.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/audio/ClipSynthesis.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

struct Made {
  std::once_flag once;
  ClipRef clip;
};

struct ClipStore {
  std::mutex mutex;
  std::map<std::string, ClipRef> registered;
  std::map<std::string, std::unique_ptr<Made>> made;  // one per synthesised name, once asked for
};

ClipStore& Store() {
  static ClipStore store;
  return store;
}

bool IsOurs(const std::string& name) {
  const auto& names = ClipSynthesis::Names();
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

ClipRef SoundClips::Get(const std::string& name) {
  ClipStore& store = Store();
  Made* made = nullptr;
  {
    std::lock_guard lock(store.mutex);
    if (auto it = store.registered.find(name); it != store.registered.end()) return it->second;
    if (!IsOurs(name)) return nullptr;
    auto& slot = store.made[name];
    if (!slot) slot = std::make_unique<Made>();
    made = slot.get();  // entries are never removed, so this stays valid after the lock
  }
  std::call_once(made->once, [&] { made->clip = std::make_shared<const SoundClip>(*ClipSynthesis::Make(name)); });
  return made->clip;
}

void SoundClips::Register(const std::string& name, ClipRef clip) {
  ClipStore& store = Store();
  std::lock_guard lock(store.mutex);
  if (clip) {
    store.registered[name] = std::move(clip);
  } else {
    store.registered.erase(name);
  }
}

std::vector<std::string> SoundClips::Names() {
  std::vector<std::string> names = ClipSynthesis::Names();
  {
    ClipStore& store = Store();
    std::lock_guard lock(store.mutex);
    for (auto& [name, clip] : store.registered) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::future<void> SoundClips::PrepareInBackground(std::vector<std::string> names) {
  return std::async(std::launch::async, [names = std::move(names)] {
    for (const std::string& name : names) Get(name);
  });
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
