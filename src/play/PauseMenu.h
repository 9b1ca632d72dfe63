// The play scene's pause panel: escape or the pause button toggles it; it holds the tilt
// sensitivity slider and the restart, home and level-selection buttons. An interruption (the
// game sent to the background, its window losing focus) during play opens it as escape does.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/ui/Slider.h"

namespace game {

// Stores the tilt sensitivity and gives it to the flying ship at once.
void ApplyTiltSensitivity(platform::World& world, float sensitivity);

class PauseMenu : public platform::Component {
 public:
  platform::Handle<platform::SceneObject> pauseMenu;
  platform::Handle<platform::Slider> sensitivitySlider;
  platform::ClipRef buttonClick;
  bool isPaused = false;

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  void TogglePauseMenu();
  void UpdateSensitivity();
  void RestartLevel();
  void OnHomeButtonClicked();
  void OnLevelSelectionButtonClicked();

  static void Describe(platform::TypeBuilder<PauseMenu>& t);
 private:
  void Click();
  // An outcome panel (or the failure on its way to one) or a tutorial prompt is up: an
  // interruption leaves it be.
  bool AnotherPanelIsUp() const;
};

}  // namespace game
