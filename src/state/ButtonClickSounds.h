// Every button of its scene clicks when pressed: a button whose own operation already plays a
// click through the music player (pause, restart, home, play ...) is heard once, as before; every
// other one (arrows, colours, levels, settings ...) plays this scene's click through the same
// player, so it follows the effects switch and the click volume.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace game {

class ButtonClickSounds : public platform::Component {
 public:
  platform::ClipRef clickSound;

  void Start() override;

  static void Describe(platform::TypeBuilder<ButtonClickSounds>& t);
};

}  // namespace game
