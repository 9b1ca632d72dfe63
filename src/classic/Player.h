// The classic ship's touches: floor makes it grounded, a wall blows it up where it is.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/core/Template.h"

namespace game {

class Player : public platform::Component {
 public:
  platform::TemplateRef explosion;
  // Must sit on an object that stays active: the ship's own object is switched off first.
  platform::Handle<platform::AudioSource> auExplosion;

  void OnContactBegin(const platform::Contact& contact) override;

  static void Describe(platform::TypeBuilder<Player>& t);
};

}  // namespace game
