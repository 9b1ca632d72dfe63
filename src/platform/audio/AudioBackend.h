// What plays sound for a World: voices started from clips, each with its own volume, under one
// listener volume. The device backend and the silent twin (tests, machines without sound) both
// answer to this.
#pragma once

#include "platform/audio/SoundClip.h"

namespace platform {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts `clip` at `volume` (0..1); returns a voice id > 0. A voice that could not start (no
  // clip, nothing to play) has an id too and simply reads as not playing.
  virtual int Play(ClipRef clip, float volume, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  // Scales every voice, present and future (0..1).
  virtual void SetListenerVolume(float volume) = 0;
  // Once a frame with the real time passed.
  virtual void Update(double realDelta) = 0;
  // The application went to the background (true) or came back; voices hold their place.
  virtual void SetPaused(bool) {}
  // Returns once the device is open (PendingAudioBackend): a World waits for that before closing
  // anything else, since the device's opening may be starting parts of SDL.
  virtual void WaitUntilOpen() {}
};

}  // namespace platform
