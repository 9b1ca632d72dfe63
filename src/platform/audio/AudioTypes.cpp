// Registration of the sound layer's types for scene files.
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"

namespace platform {

void RegisterAudioTypes() { QUORVEL_REGISTER(AudioSource); }

}  // namespace platform
