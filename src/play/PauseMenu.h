// The play scene's pause panel: escape or the pause button toggles it; it holds the tilt
// sensitivity slider and the restart, home and level-selection buttons.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/ui/Slider.h"

namespace game {

class PauseMenu : public platform::Component {
 public:
  platform::Handle<platform::SceneObject> pauseMenu;
  platform::Handle<platform::Slider> sensitivitySlider;
  platform::ClipRef buttonClick;
  bool isPaused = false;

  void Start() override;
  void Update() override;

  void TogglePauseMenu();
  void UpdateSensitivity();
  void RestartLevel();
  void OnHomeButtonClicked();
  void OnLevelSelectionButtonClicked();

  static void Describe(platform::TypeBuilder<PauseMenu>& t);
 private:
  void Click();
};

}  // namespace game
