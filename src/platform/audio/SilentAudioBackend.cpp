// Voice bookkeeping without a device.
#include "platform/audio/SilentAudioBackend.h"

#include <algorithm>

namespace platform {
namespace {
float ClampVolume(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
}  // namespace

int SilentAudioBackend::Play(ClipRef clip, float volume, bool loop) {
  Voice v;
  const int id = nextId_++;
  v.id = id;
  v.clipName = clip ? clip->name : std::string();
  v.volume = ClampVolume(volume);
  v.loop = loop;
  // An empty clip has nothing to play, looping or not.
  v.playing = clip && clip->HasSamples();
  v.clip = std::move(clip);
  voices_.push_back(std::move(v));
  ForgetOldFinished();
  return id;
}

void SilentAudioBackend::Stop(int voice) {
  if (Voice* v = FindMutable(voice)) v->playing = false;
  ForgetOldFinished();
}

bool SilentAudioBackend::IsPlaying(int voice) const {
  const Voice* v = Find(voice);
  return v && v->playing;
}

void SilentAudioBackend::SetVolume(int voice, float volume) {
  if (Voice* v = FindMutable(voice)) v->volume = ClampVolume(volume);
}

void SilentAudioBackend::SetListenerVolume(float volume) { listener_ = ClampVolume(volume); }

void SilentAudioBackend::Update(double realDelta) {
  if (paused_ || realDelta <= 0) return;
  for (Voice& v : voices_) {
    if (!v.playing) continue;
    v.elapsed += realDelta;
    if (v.loop) continue;
    // Finished once within half a sample of the end, so sums of frame times that fall a hair
    // short in floating point still end on the frame that reaches the length. (Only one-shots
    // need the length: looping music is never made in a silent run.)
    const double length = static_cast<double>(v.clip->Samples().size()) / v.clip->sampleRate;
    if (v.elapsed + 0.5 / v.clip->sampleRate >= length) {
      v.elapsed = length;
      v.playing = false;
    }
  }
  ForgetOldFinished();
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(int voice) const {
  auto it = std::lower_bound(voices_.begin(), voices_.end(), voice, [](const Voice& v, int id) { return v.id < id; });
  return it != voices_.end() && it->id == voice ? &*it : nullptr;
}

SilentAudioBackend::Voice* SilentAudioBackend::FindMutable(int voice) { return const_cast<Voice*>(Find(voice)); }

std::vector<const SilentAudioBackend::Voice*> SilentAudioBackend::Playing() const {
  std::vector<const Voice*> out;
  for (const Voice& v : voices_) {
    if (v.playing) out.push_back(&v);
  }
  return out;
}

float SilentAudioBackend::EffectiveVolume(int voice) const {
  const Voice* v = Find(voice);
  return v && v->playing ? v->volume * listener_ : 0.0f;
}

void SilentAudioBackend::ForgetOldFinished() {
  size_t finished =
      static_cast<size_t>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.playing; }));
  if (finished <= kFinishedKept) return;
  // Oldest first: keep every playing voice and the newest finished ones, in order, in place (a
  // long run plays on without allocating).
  size_t drop = finished - kFinishedKept;
  size_t kept = 0;
  for (size_t i = 0; i < voices_.size(); ++i) {
    if (!voices_[i].playing && drop > 0) {
      --drop;
      continue;
    }
    if (kept != i) voices_[kept] = std::move(voices_[i]);
    ++kept;
  }
  voices_.erase(voices_.begin() + static_cast<ptrdiff_t>(kept), voices_.end());
}

}  // namespace platform
