/*
 * Shows one level of one galaxy and moves between the levels of that galaxy. Start takes both
 * indices from the play session, switches the matching objects on, then finds the ship and sets
 * its speed. Next and previous pick a wrapped index, which ActivateLevel checks and saves to the
 * preferences, and then reload the active scene, even when the index was refused.
 */
#include "play/GalaxyManager.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/StringTable.h"
#include "play/PauseMenu.h"
#include "play/PlayerMovement.h"
#include "play/ReloadScene.h"
#include "play/ShipReach.h"
#include "state/MusicManager.h"
#include "state/PlaySession.h"
#include "state/PrefKeys.h"
#include "state/SceneNames.h"

namespace game {

using platform::Str;

void GalaxyManager::Start() {
  const PlaySession session = PlaySession::Read(world());
  currentGalaxyIndex = session.galaxy;
  currentLevelIndex = session.level;
  if (world().scenes().ActiveSceneName() != scenes::kTutorial) {
    ActivateGalaxy(currentGalaxyIndex);
    ActivateLevel(currentLevelIndex);
  }
  playerMovementInstance = world().FindFirstActive<PlayerMovement>();
  pauseMenu = world().FindFirstActive<PauseMenu>();
  UpdatePlayerSpeed(currentGalaxyIndex);
  platform::log::Info(
      Str("GalaxyManager started. GalaxyIndex=", currentGalaxyIndex, ", LevelIndex=", currentLevelIndex));
  if (levelDisplayText) {
    // "Level" in the player's language; in English exactly "Level 1" for index 0.
    platform::StringTable* strings = platform::Strings(world());
    levelDisplayText->SetText(
        Str(strings ? strings->Lookup("play.level") : std::string("Level"), " ", currentLevelIndex + 1));
  }
}

// Switches off the levels of all galaxies, the chosen one included, so ActivateLevel has to follow
// to show one. An index that matches no galaxy leaves each environment off.
void GalaxyManager::ActivateGalaxy(int index) {
  if (galaxies.empty()) {
    platform::log::Warning("No galaxies configured in GalaxyManager!");
    return;
  }
  for (size_t i = 0; i < galaxies.size(); ++i) {
    Galaxy& g = galaxies[i];
    if (g.galaxyEnvironment) g.galaxyEnvironment->SetActive(static_cast<int>(i) == index);
    for (auto& level : g.levels) {
      if (level) level->SetActive(false);
    }
  }
}

// Works on currentGalaxyIndex, so that must be set first. Both range checks come before any
// change: a refused index leaves the shown level, currentLevelIndex and the saved preference as
// they were.
void GalaxyManager::ActivateLevel(int index) {
  if (currentGalaxyIndex < 0 || currentGalaxyIndex >= static_cast<int>(galaxies.size())) {
    platform::log::Warning("currentGalaxyIndex is out of range!");
    return;
  }
  auto& levels = galaxies[static_cast<size_t>(currentGalaxyIndex)].levels;
  if (index < 0 || index >= static_cast<int>(levels.size())) {
    platform::log::Warning("Requested level index is out of range for this galaxy!");
    return;
  }
  for (auto& level : levels) {
    if (level) level->SetActive(false);
  }
  if (levels[static_cast<size_t>(index)]) levels[static_cast<size_t>(index)]->SetActive(true);
  currentLevelIndex = index;
  platform::Prefs(world()).SetInt(keys::kSelectedLevelIndex, index);
}

// Needs playerMovementInstance, so Start looks the ship up first. Without a ship, or a speed for
// this galaxy, moveSpeed keeps its value.
void GalaxyManager::UpdatePlayerSpeed(int galaxyIndex) {
  const std::vector<float>& speeds = ShipReach::Read(world().scenes().AssetRoot()).galaxySpeeds;
  if (playerMovementInstance && galaxyIndex >= 0 && galaxyIndex < static_cast<int>(speeds.size())) {
    playerMovementInstance->moveSpeed = speeds[static_cast<size_t>(galaxyIndex)];
  }
}

namespace {
// An invalid galaxy counts as having no levels, which keeps callers from indexing the list or
// taking a remainder by zero.
int LevelCount(const std::vector<Galaxy>& galaxies, int galaxy) {
  if (galaxy < 0 || galaxy >= static_cast<int>(galaxies.size())) return 0;
  return static_cast<int>(galaxies[static_cast<size_t>(galaxy)].levels.size());
}
}  // namespace

void GalaxyManager::LoadNextLevel() {
  if (MusicManager* music = MusicManager::Instance(world()).Get(); music && pauseMenu)
    music->PlaySFX(pauseMenu->buttonClick);
  // Wraps inside the current galaxy: with 5 levels, index 4 leads to (4 + 1) % 5 = 0.
  int n = LevelCount(galaxies, currentGalaxyIndex);
  // With no levels there is nothing to wrap around; the unchanged next index is reported out of range.
  ActivateLevel(n > 0 ? (currentLevelIndex + 1) % n : currentLevelIndex + 1);
  RestartLevel();
}

void GalaxyManager::LoadPreviousLevel() {
  int n = LevelCount(galaxies, currentGalaxyIndex);
  // Adding n first keeps the remainder from going negative: with 5 levels, index 0 gives (5 + 0 -
  // 1) % 5 = 4, where -1 % 5 would stay -1.
  ActivateLevel(n > 0 ? (n + currentLevelIndex - 1) % n : currentLevelIndex - 1);
  RestartLevel();
}

void GalaxyManager::RestartLevel() {
  // The call is a toggle, so it is made only while the game is paused.
  if (pauseMenu && pauseMenu->isPaused) pauseMenu->TogglePauseMenu();
  ReloadActiveScene(world());
}

void Galaxy::Describe(platform::TypeBuilder<Galaxy>& t) { QUORVEL_FIELDS(t, galaxyName, galaxyEnvironment, levels); }

void GalaxyManager::Describe(platform::TypeBuilder<GalaxyManager>& t) {
  QUORVEL_FIELDS(t, galaxies, levelDisplayText);
  QUORVEL_OPERATIONS(t, LoadNextLevel, LoadPreviousLevel, RestartLevel);
}

}  // namespace game
