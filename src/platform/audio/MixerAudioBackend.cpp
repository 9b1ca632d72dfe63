// Opening the sound device: the mixer module is loaded on the first try, so runs without a device
// (headless ones) never map SDL_mixer and its decoders.
#include "platform/audio/MixerAudioBackend.h"

#include "platform/audio/MixerModule.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Module.h"

namespace platform {

std::unique_ptr<AudioBackend> MixerAudioBackend::Create() {
  std::string why;
  if (auto mixer = TryOpen(&why)) {
    log::Info(Str("Sound: playing through the audio device (", mixer->DeviceDescription(), ")"));
    return mixer;
  }
  log::Info(Str("Sound: no audio device (", why, "); sound is silent"));
  return std::make_unique<SilentAudioBackend>();
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::TryOpen(std::string* why) {
  if (auto* mixer = modules::Load<MixerModule>("mixer", "sound is silent")) return mixer->openDevice(why);
  if (why) *why = "the mixer module is missing";
  return nullptr;
}

}  // namespace platform
