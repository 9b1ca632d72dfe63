/*
 * Keeps one open-or-closed flag per level in the preference store and opens the next ones when a
 * level is cleared.
 */
#include "state/LevelUnlockManager.h"

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace game {

std::string LevelUnlockManager::GetKey(int galaxyIndex, int levelIndex) {
  return platform::Str("Galaxy", galaxyIndex, "_Level", levelIndex, "_Unlocked");
}

bool LevelUnlockManager::IsLevelUnlocked(platform::World& world, int galaxyIndex, int levelIndex) {
  // A level never stored reads as 0 and so counts as locked.
  return platform::Prefs(world).GetInt(GetKey(galaxyIndex, levelIndex), 0) == 1;
}

void LevelUnlockManager::SetLevelUnlocked(platform::World& world, int galaxyIndex, int levelIndex, bool unlocked) {
  auto& prefs = platform::Prefs(world);
  prefs.SetInt(GetKey(galaxyIndex, levelIndex), unlocked ? 1 : 0);
  prefs.Save();
}

void LevelUnlockManager::UnlockAfterClearing(platform::World& world, int g, int l) {
  using platform::Str;
  if (l >= 9) {
    platform::log::Info(Str("Galaxy ", g, " fully cleared!"));
    return;
  }
  // Replaying a cleared level finds this open already and neither saves nor logs again.
  if (!IsLevelUnlocked(world, g, l + 1)) {
    SetLevelUnlocked(world, g, l + 1, true);
    platform::log::Info(Str("Unlocked next level: Galaxy ", g, ", Level ", l + 1));
  }
  // Clearing galaxy 0, level 8 opens levels 0/9 and 1/0; in galaxy 2 it opens only 2/9.
  if (g < 2 && l == 8 && !IsLevelUnlocked(world, g + 1, 0)) {
    SetLevelUnlocked(world, g + 1, 0, true);
    platform::log::Info(Str("Unlocked first level of next galaxy: Galaxy ", g + 1, ", Level 0"));
  }
}

}  // namespace game
