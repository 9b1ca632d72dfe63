/*
 * Turns a source's fields into calls on the World's audio backend, holding only voice ids. The
 * main voice is a single id, with 0 meaning none, while one-shots form a list that is pruned when
 * a new one starts or the volume changes. Volumes pass through Heard, which applies mute and the
 * 0..1 range, and disabling the source stops everything it started.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include "platform/core/Registry.h"

#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace platform {

AudioBackend* AudioSource::Backend() const {
  AudioService* service = world().GetService<AudioService>();
  return service ? &service->Backend() : nullptr;
}

void AudioSource::Play() {
  AudioBackend* backend = Backend();
  if (!backend) return;
  // The old voice stops before the clip is checked, so calling Play with no clip still ends what
  // was sounding.
  if (mainVoice_) backend->Stop(mainVoice_);
  mainVoice_ = 0;
  if (!clip) return;
  // A disabled source is silent: nothing would stop a voice started now until it is enabled again.
  if (!IsActiveAndEnabled()) {
    log::Warning(Str("AudioSource on '", object().name, "': cannot play while disabled or inactive"));
    return;
  }
  mainVoice_ = backend->Play(clip, Heard(volume), loop);
}

void AudioSource::Stop() {
  if (AudioBackend* backend = Backend(); backend && mainVoice_) backend->Stop(mainVoice_);
  mainVoice_ = 0;
}

bool AudioSource::IsPlaying() const {
  AudioBackend* backend = Backend();
  return backend && mainVoice_ && backend->IsPlaying(mainVoice_);
}

void AudioSource::PlayOneShot(ClipRef oneShot, float volumeScale) {
  AudioBackend* backend = Backend();
  if (!backend || !oneShot) return;
  if (!IsActiveAndEnabled()) {
    log::Warning(Str("AudioSource on '", object().name, "': cannot play a one-shot while disabled or inactive"));
    return;
  }
  // Pruning before each addition keeps the list from growing with every sound ever played.
  ForgetFinishedOneShots();
  // The scale has no upper limit here, because Heard caps the product: volume 0.5 with scale 1.5
  // plays at 0.75, and volume 1 with the same scale at 1.
  const float scale = std::max(0.0f, volumeScale);
  oneShots_.push_back({backend->Play(std::move(oneShot), Heard(volume * scale), false), scale});
}

void AudioSource::SetVolume(float v) {
  volume = std::clamp(v, 0.0f, 1.0f);
  AudioBackend* backend = Backend();
  if (!backend) return;
  if (mainVoice_) backend->SetVolume(mainVoice_, Heard(volume));
  ForgetFinishedOneShots();
  // Each one-shot's level is worked out afresh from its stored scale, so repeated volume changes
  // don't add up.
  for (const OneShot& s : oneShots_) backend->SetVolume(s.voice, Heard(volume * s.scale));
}

// Mute leaves the volume field as it was; sending it again through SetVolume makes Heard give 0 or
// the old level for voices already sounding.
void AudioSource::SetMute(bool on) {
  mute = on;
  SetVolume(volume);
}

float AudioSource::Heard(float v) const { return mute ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

// Asks the backend about each entry, since finished one-shots stay in the list until the next
// pruning.
int AudioSource::PlayingOneShots() const {
  AudioBackend* backend = Backend();
  if (!backend) return 0;
  return static_cast<int>(
      std::count_if(oneShots_.begin(), oneShots_.end(), [&](const OneShot& s) { return backend->IsPlaying(s.voice); }));
}

// With no backend there is nothing to ask about the ids, so they are all dropped.
void AudioSource::ForgetFinishedOneShots() {
  AudioBackend* backend = Backend();
  if (!backend) {
    oneShots_.clear();
    return;
  }
  oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                 [&](const OneShot& s) { return !backend->IsPlaying(s.voice); }),
                  oneShots_.end());
}

void AudioSource::StopAll() {
  Stop();
  if (AudioBackend* backend = Backend()) {
    for (const OneShot& s : oneShots_) backend->Stop(s.voice);
  }
  oneShots_.clear();
}

void AudioSource::OnEnable() {
  // Room for the one-shots a source layers at a time, made when it comes into play rather than
  // at its first sound in the middle of a level.
  oneShots_.reserve(kUsualOneShots);
  // The flag is set before Play and never reset, so enabling the source again doesn't restart the
  // clip, even if the first attempt had no clip to play.
  if (playOnAwake && !playedOnAwake_) {
    playedOnAwake_ = true;
    Play();
  }
}

// Destruction always passes through here first, so this covers destroyed sources too.
void AudioSource::OnDisable() { StopAll(); }

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  QUORVEL_FIELDS(t, clip, volume, loop, playOnAwake, mute);
  QUORVEL_OPERATIONS(t, Play, Stop, SetVolume);
}

}  // namespace platform
