// The backend that plays through the sound device with SDL_mixer: one mixer channel per voice,
// clips turned into mixer chunks once and kept. Only one may be open at a time, since the mixer
// and its channels belong to the whole process. It lives in the mixer module
// (libquorvel_mixer.so), opened by TryOpen; the class's other members are the module's.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace platform {

class MixerAudioBackend : public AudioBackend {
 public:
  // The device backend when a device opens; otherwise (no sound card, a build machine) the
  // silent backend, with one info line saying why.
  static std::unique_ptr<AudioBackend> Create();
  // The device backend, or nullptr with the reason in `why` (also when the module is missing).
  static std::unique_ptr<MixerAudioBackend> TryOpen(std::string* why = nullptr);
  // Inside the module: what TryOpen calls once the module is open.
  static std::unique_ptr<MixerAudioBackend> OpenDevice(std::string* why);

  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  int Play(ClipRef clip, float volume, bool loop) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetVolume(int voice, float volume) override;
  void SetListenerVolume(float volume) override;
  void Update(double realDelta) override;
  void SetPaused(bool paused) override;

  // The device as opened, e.g. "44100 Hz, 2 channels".
  const std::string& DeviceDescription() const { return device_; }
  int MixerChannels() const { return static_cast<int>(channelVoice_.size()); }

 private:
  MixerAudioBackend(std::string device, int channels);
  Mix_Chunk* ChunkFor(const ClipRef& clip);
  int FreeChannel();
  // The mixer channel the voice still owns, or -1.
  int ChannelOf(int voice) const;

  struct Loaded {
    ClipRef clip;  // keeps the clip (and so the key) alive while its chunk exists
    Mix_Chunk* chunk = nullptr;
  };
  std::unordered_map<const SoundClip*, Loaded> chunks_;
  std::unordered_map<int, int> voiceChannel_;  // voice id -> channel
  std::vector<int> channelVoice_;              // channel -> voice id last started on it
  std::string device_;
  int nextId_ = 1;
  bool paused_ = false;
};

}  // namespace platform
