// The World's sound: owns the backend, moves it on by the real time each frame (sound runs on
// while the game is slowed or paused by its time scale) and pauses it with the application.
// The listener volume is one setting for the whole game, applied to every World's voices.
#pragma once

#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Service.h"

namespace platform {

class AudioService : public Service {
 public:
  // A null backend means the silent one.
  explicit AudioService(std::unique_ptr<AudioBackend> backend);
  ~AudioService() override;
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;

  AudioBackend& Backend() { return *backend_; }

  static float ListenerVolume();
  // Clamped to 0..1; reaches the voices of every live AudioService at once.
  static void SetListenerVolume(float volume);

  void BeginFrame(World& world) override;
  void OnApplicationPause(World& world, bool paused) override;
  void OnQuit(World& world) override;

 private:
  std::unique_ptr<AudioBackend> backend_;
};

}  // namespace platform
