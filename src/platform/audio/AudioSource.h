// A sound emitter on a scene object: one main voice for its own clip (music, a looping engine)
// and any number of one-shots layered on top (clicks, jumps) that never cut each other off.
// Without an AudioService in the World it stays silent and reads as not playing.
#pragma once

#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Component.h"

namespace platform {

class AudioSource : public Component {
 public:
  ClipRef clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;  // start `clip` the first time the source is enabled
  bool mute = false;         // plays on, unheard: everything sounds at volume 0

  // (Re)starts `clip` from the beginning on the main voice.
  void Play();
  // Stops the main voice; one-shots play on.
  void Stop();
  bool IsPlaying() const;
  // Plays `clip` once at volume x volumeScale over whatever is sounding.
  void PlayOneShot(ClipRef clip, float volumeScale = 1.0f);
  // Clamped to 0..1; applies at once to the main voice and to one-shots still sounding.
  void SetVolume(float v);
  // Silences or restores every voice of this source at once, new ones included.
  void SetMute(bool on);
  // The backend's id of the main voice (0 before the first Play).
  int MainVoice() const { return mainVoice_; }
  // One-shots started and still sounding.
  int PlayingOneShots() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(TypeBuilder<AudioSource>& t);
 private:
  struct OneShot {
    int voice;
    float scale;
  };
  static constexpr size_t kUsualOneShots = 8;
  AudioBackend* Backend() const;
  float Heard(float v) const;
  void StopAll();
  void ForgetFinishedOneShots();

  int mainVoice_ = 0;
  std::vector<OneShot> oneShots_;
  bool playedOnAwake_ = false;
};

// Registers AudioSource and its fields for scene files.
void RegisterAudioTypes();

}  // namespace platform
