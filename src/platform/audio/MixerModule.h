// The table the mixer module (libquorvel_mixer.so: SDL_mixer) hands the engine.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/MixerAudioBackend.h"

namespace platform {

struct MixerModule {
  std::unique_ptr<MixerAudioBackend> (*openDevice)(std::string* why);
};

}  // namespace platform
