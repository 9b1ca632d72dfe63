// The main menu: its play button leads to the level selection, and entering the menu lets time
// run again if an earlier pause left it frozen.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace game {

class MenuManager : public platform::Component {
 public:
  platform::ClipRef buttonClick;

  void Start() override;

  void playButtonClick();

  static void Describe(platform::TypeBuilder<MenuManager>& t);
};

}  // namespace game
