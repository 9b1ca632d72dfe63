#include "platform/app/Services.h"

#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/World.h"
#include "platform/video/VideoService.h"
#include "platform/video/VideoTypes.h"

namespace platform {

void RegisterPlatformTypes() {
  RegisterAudioTypes();
  RegisterVideoTypes();
}

void InstallServices(World& world, const CommandLine& cmd, const std::string&) {
  const bool headless = cmd.headless;
  world.AddService(std::make_unique<AudioService>(headless ? std::make_unique<SilentAudioBackend>()
                                                           : MixerAudioBackend::Create()));
  world.AddService(std::make_unique<VideoService>(headless ? MakeTimedVideoBackend() : MakeFfmpegVideoBackend()));
}

}  // namespace platform
