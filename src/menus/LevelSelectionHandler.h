// Runs the level selection scene: opens it on the ship panel, or on the galaxy panel when the
// player came from the play scene's pause panel; keeps the first level of the first galaxy open;
// turns the chosen galaxy into the menu sky, which turns slowly all the time; shows the ten level
// buttons of that galaxy as open or locked; starts an open level, and asks the ad manager for a
// rewarded video that unlocks a locked one.
#pragma once

#include <vector>

#include "menus/GalaxyCarouselController.h"
#include "platform/core/Component.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "state/PrefKeys.h"

namespace game {

class LevelSelectionHandler : public platform::Component {
 public:
  platform::Handle<platform::SceneObject> galaxySelectionPanel;
  platform::Handle<platform::SceneObject> levelSelectionPanel;
  platform::Handle<platform::SceneObject> shipSelectionPanel;
  platform::Handle<platform::SceneObject> shipAnchor;
  platform::Handle<GalaxyCarouselController> galaxyCarousel;
  platform::Handle<platform::UiImage> levelSelectionBackground;
  platform::Handle<platform::Text> currentGalaxyNameText;
  static constexpr const char* GalaxyIndexKey = keys::kSelectedGalaxyIndex;
  static constexpr const char* LevelIndexKey = keys::kSelectedLevelIndex;
  float rotationSpeed = 1;
  float currentRotation = 0;
  // Entry j is level j's button: child 0 its open look, child 1 its lock look.
  std::vector<platform::Handle<platform::SceneObject>> levelButtons;
  // A line saying that a video opens a locked level, shown while the galaxy has one; may be empty.
  platform::Handle<platform::SceneObject> videoUnlockHint;

  void Start() override;
  void Update() override;

  void InitializeLevelLocks();
  void OnGalaxyClicked();
  void UpdateLevelSelectionUI(int galaxyIndex);
  void OnLevelButtonClicked(int levelIndex);
  void OnFinishedRewardedVideo(bool isReward);
  void OnBackButtonClicked();

  static void Describe(platform::TypeBuilder<LevelSelectionHandler>& t);
};

}  // namespace game
