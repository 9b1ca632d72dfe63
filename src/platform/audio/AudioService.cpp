/*
 * Connects a World's frame, pause and quit events to its audio backend, and keeps one listener
 * volume for the process. Each service adds itself to a shared list when constructed and leaves it
 * when destroyed, so a volume change can reach them all.
 */
#include "platform/audio/AudioService.h"

#include <algorithm>
#include <vector>

#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/World.h"

namespace platform {
namespace {

float gListenerVolume = 1.0f;

std::vector<AudioService*>& LiveServices() {
  static std::vector<AudioService*> live;
  return live;
}

}  // namespace

AudioService::AudioService(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()) {
  // A new backend knows nothing of volume changes made earlier, so it is given the current one
  // here.
  backend_->SetListenerVolume(gListenerVolume);
  LiveServices().push_back(this);
}

// Without this removal, the next SetListenerVolume would call through a dangling pointer.
AudioService::~AudioService() {
  auto& live = LiveServices();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

float AudioService::ListenerVolume() { return gListenerVolume; }

void AudioService::SetListenerVolume(float volume) {
  gListenerVolume = std::clamp(volume, 0.0f, 1.0f);
  for (AudioService* s : LiveServices()) s->backend_->SetListenerVolume(gListenerVolume);
}

void AudioService::BeginFrame(World& world) { backend_->Update(world.time().unscaledDeltaTime); }

void AudioService::OnApplicationPause(World&, bool paused) { backend_->SetPaused(paused); }

void AudioService::OnQuit(World&) { backend_->WaitUntilOpen(); }

}  // namespace platform
