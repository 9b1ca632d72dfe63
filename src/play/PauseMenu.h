// The play scene's pause panel: escape or the pause button toggles it; it holds the tilt
// sensitivity slider and the restart, home and level-selection buttons. An interruption (the
// game sent to the background, its window losing focus) during play opens it as escape does.
// Resuming counts 3, 2, 1 in real time before the game runs again, so the player has the ship
// in hand when it moves: time stays frozen and the ship takes no input until the count ends.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

// Stores the tilt sensitivity and gives it to the flying ship at once.
void ApplyTiltSensitivity(platform::World& world, float sensitivity);

class PauseMenu : public platform::Component {
 public:
  platform::Handle<platform::SceneObject> pauseMenu;
  platform::Handle<platform::Slider> sensitivitySlider;
  platform::ClipRef buttonClick;
  bool isPaused = false;
  // Shows the count after a resume; empty: the game runs again at once.
  platform::Handle<platform::Text> resumeCountdown;
  float countdownStep = 0.6f;  // real seconds each number stays up

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  void TogglePauseMenu();
  bool CountingDown() const { return countingDown_; }
  void UpdateSensitivity();
  void RestartLevel();
  void OnHomeButtonClicked();
  void OnLevelSelectionButtonClicked();

  static void Describe(platform::TypeBuilder<PauseMenu>& t);
 private:
  void Click();
  platform::Routine CountDown(int run);
  void HoldShipInput(bool held);
  bool countingDown_ = false;
  int countdownRun_ = 0;  // a pause during the count ends that count
  // An outcome panel (or the failure on its way to one) or a tutorial prompt is up: an
  // interruption leaves it be.
  bool AnotherPanelIsUp() const;
};

}  // namespace game
