// The main menu: its play button leads to the level selection, its classic button to the classic
// edition's menu, and entering the menu lets time run again if an earlier pause left it frozen.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace game {

class MenuManager : public platform::Component {
 public:
  platform::ClipRef buttonClick;

  void Start() override;

  void playButtonClick();
  // Plays the classic edition from its menu on, this run and the next.
  void classicButtonClick();

  static void Describe(platform::TypeBuilder<MenuManager>& t);
};

}  // namespace game
