// The shared clip cache. Our own clips are made lazily so a run pays only for the ones it plays
// through a device (or whose length a silent run needs); each is made exactly once even when
// several threads ask at once, and making one does not hold up another.
#include "platform/audio/SoundClip.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/audio/ClipSynthesis.h"
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

// The mutex guards both maps. They are separate so that registering a name hides our clip without
// losing it, and removing the registration brings the same one back.
struct ClipStore {
  std::mutex mutex;
  std::map<std::string, ClipRef> registered;
  std::map<std::string, ClipRef> ours;  // one per synthesised name, once asked for
};

// Built on the first call, so it is ready even for a caller that runs during static
// initialisation.
ClipStore& Store() {
  static ClipStore store;
  return store;
}

bool IsOurs(const std::string& name) {
  const auto& names = ClipSynthesis::Names();
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Copies of a clip share one Maker, so they synthesise once between them. Being behind a pointer,
// it can also be filled by the const Samples.
struct SoundClip::Maker {
  std::once_flag once;
  std::function<std::vector<int16_t>()> make;
  std::vector<int16_t> samples;
};

std::shared_ptr<const SoundClip> SoundClip::MadeOnFirstUse(std::string name, int sampleRate,
                                                           std::function<std::vector<int16_t>()> make) {
  auto clip = std::make_shared<SoundClip>();
  clip->name = std::move(name);
  clip->sampleRate = sampleRate;
  clip->maker_ = std::make_shared<Maker>();
  clip->maker_->make = std::move(make);
  return clip;
}

// A clip without a maker has its samples in the public field. Otherwise call_once holds back other
// readers until they are made; should make throw, the flag stays unset and the next reader tries
// again.
const std::vector<int16_t>& SoundClip::Samples() const {
  if (!maker_) return samples;
  std::call_once(maker_->once, [this] {
    maker_->samples = maker_->make();
    // Frees what make captured, since a finished call_once does not run it again.
    maker_->make = nullptr;
  });
  return maker_->samples;
}

ClipRef SoundClips::Get(const std::string& name) {
  ClipStore& store = Store();
  std::lock_guard lock(store.mutex);
  if (auto it = store.registered.find(name); it != store.registered.end()) return it->second;
  // Checked before the map is indexed, which would otherwise leave a null entry for an unknown
  // name.
  if (!IsOurs(name)) return nullptr;
  ClipRef& clip = store.ours[name];
  // Only the recipe is stored under the lock; the synthesis runs later, in Samples, so a slow clip
  // does not block other lookups.
  if (!clip)
    clip =
        SoundClip::MadeOnFirstUse(name, synth::kRate, [name] { return std::move(ClipSynthesis::Make(name)->samples); });
  return clip;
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
  // A registered name may repeat one of ours, and unique drops only neighbouring duplicates, so
  // the sort must come first.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// The future comes from std::async, so destroying it blocks until the thread is done: a caller
// that drops it gains no concurrency. Clips are made one after another in the given order, and
// unknown names are skipped.
std::future<void> SoundClips::PrepareInBackground(std::vector<std::string> names) {
  return std::async(std::launch::async, [names = std::move(names)] {
    for (const std::string& name : names) {
      if (ClipRef clip = Get(name)) clip->Samples();
    }
  });
}

void Codec<ClipRef>::Read(ClipRef& v, const Json& j, LoadContext& ctx) {
  // Null stands for no clip, matching what Write gives for an empty reference.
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
