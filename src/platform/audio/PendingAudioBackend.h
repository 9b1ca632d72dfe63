// A sound device opening on a thread of its own. Opening one can take long (connecting to the
// sound server, or a driver giving up on a machine without a device), and nothing on screen
// waits for it: voices started meanwhile are kept and start on the device once it is there (a
// few frames late, their volumes as set by then); settings made meanwhile (the listener volume,
// a pause) reach it too. It starts opening with the second frame, once the first is on screen:
// the dynamic loader maps one library at a time, and the first frame's own (the splash's video
// decoders, the software GL driver's shader compiler, which looks symbols up) would wait behind
// the device's.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

class PendingAudioBackend : public AudioBackend {
 public:
  // `open` runs on a thread of its own from the second Update (or the first Device) on; what it
  // returns plays from then on (the silent backend if it returns nothing).
  explicit PendingAudioBackend(std::function<std::unique_ptr<AudioBackend>()> open);
  // Waits for an opening under way to finish.
  ~PendingAudioBackend() override;

  int Play(ClipRef clip, float volume, bool loop) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetVolume(int voice, float volume) override;
  void SetListenerVolume(float volume) override;
  void Update(double realDelta) override;
  void SetPaused(bool paused) override;
  // Waits for an opening under way; one not started yet never starts (the World is closing).
  void WaitUntilOpen() override;

  // The opened backend, starting to open it and waiting for it if need be.
  AudioBackend& Device();
  // Whether it is open, without waiting.
  bool IsOpen();

 private:
  struct Waiting {
    ClipRef clip;
    float volume = 1;
    bool loop = false;
    bool stopped = false;
    int deviceVoice = 0;  // once started on the device
  };
  // The device's voice for one of ours, 0 when it has none (yet).
  int DeviceVoice(int voice) const;

  void StartOpening();

  std::function<std::unique_ptr<AudioBackend>()> open_;
  int updates_ = 0;
  std::future<std::unique_ptr<AudioBackend>> opening_;
  std::unique_ptr<AudioBackend> device_;
  // Voices started before the device was open: ours are 1..n. Later ones are the device's own
  // ids moved up by n, so that the two never meet.
  std::vector<Waiting> waiting_;
  float listener_ = 1;
  bool paused_ = false;
};

}  // namespace platform
