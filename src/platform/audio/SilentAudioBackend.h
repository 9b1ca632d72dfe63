// The backend that plays nothing but keeps exact account of what would be sounding: every
// voice's clip, volume, loop flag and elapsed real time. A one-off voice ends when its time
// reaches the clip's length. Used where there is no sound device and by the tests.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

class SilentAudioBackend : public AudioBackend {
 public:
  struct Voice {
    int id = 0;
    ClipRef clip;
    std::string clipName;  // empty for a voice started without a clip
    float volume = 1;
    bool loop = false;
    double elapsed = 0;  // real seconds since the start, paused time excluded
    bool playing = false;
  };

  // Room for the voices it keeps (see Voices) is made at once, so playing does not allocate.
  SilentAudioBackend() { voices_.reserve(2 * kFinishedKept); }

  int Play(ClipRef clip, float volume, bool loop) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetVolume(int voice, float volume) override;
  void SetListenerVolume(float volume) override;
  void Update(double realDelta) override;
  void SetPaused(bool paused) override { paused_ = paused; }

  // Voices in the order they started: all that play, and the most recent finished ones (older
  // finished voices are forgotten so a long run does not pile them up).
  const std::vector<Voice>& Voices() const { return voices_; }
  const Voice* Find(int voice) const;
  std::vector<const Voice*> Playing() const;
  int PlayingCount() const { return static_cast<int>(Playing().size()); }
  float ListenerVolume() const { return listener_; }
  // What a voice would sound at: its own volume times the listener's; 0 when it is not playing.
  float EffectiveVolume(int voice) const;
  bool Paused() const { return paused_; }

  static constexpr size_t kFinishedKept = 64;

 private:
  Voice* FindMutable(int voice);
  void ForgetOldFinished();

  std::vector<Voice> voices_;  // ascending ids
  int nextId_ = 1;
  float listener_ = 1;
  bool paused_ = false;
};

}  // namespace platform
