// Shows only the selected galaxy's surroundings and level, labels the level, sets the ship's
// forward speed for the galaxy, and changes level by reloading the scene.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace game {

class PlayerMovement;
class PauseMenu;

struct Galaxy {
  std::string galaxyName;
  platform::Handle<platform::SceneObject> galaxyEnvironment;
  std::vector<platform::Handle<platform::SceneObject>> levels;

  static void Describe(platform::TypeBuilder<Galaxy>& t);
};

class GalaxyManager : public platform::Component {
 public:
  std::vector<Galaxy> galaxies;
  int currentGalaxyIndex = 0;
  int currentLevelIndex = 0;
  platform::Handle<PlayerMovement> playerMovementInstance;
  platform::Handle<PauseMenu> pauseMenu;
  platform::Handle<platform::Text> levelDisplayText;

  void Start() override;

  void ActivateGalaxy(int index);
  void ActivateLevel(int index);
  void UpdatePlayerSpeed(int galaxyIndex);
  void LoadNextLevel();
  void LoadPreviousLevel();
  void RestartLevel();

  static void Describe(platform::TypeBuilder<GalaxyManager>& t);
};

}  // namespace game
