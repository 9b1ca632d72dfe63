// One-shot game effects (the jump), one player for the whole run like the music player.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace game {

class SFXManager : public platform::Component {
 public:
  // The world's player: the first one made.
  static platform::Handle<SFXManager> Instance(platform::World& world);

  platform::Handle<platform::AudioSource> audioSource;

  void Awake() override;
  void PlaySFX(const platform::ClipRef& clip);
};

}  // namespace game
