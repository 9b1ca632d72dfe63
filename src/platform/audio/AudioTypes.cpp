// Registration of the sound layer's types for scene files.
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"

namespace platform {

void RegisterAudioTypes() {
  Registry::Get()
      .AddComponent<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("SetVolume", &AudioSource::SetVolume);
}

}  // namespace platform
