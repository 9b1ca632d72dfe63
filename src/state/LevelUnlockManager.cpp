#include "state/LevelUnlockManager.h"

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace game {

std::string LevelUnlockManager::GetKey(int galaxyIndex, int levelIndex) {
  return platform::Str("Galaxy", galaxyIndex, "_Level", levelIndex, "_Unlocked");
}

bool LevelUnlockManager::IsLevelUnlocked(platform::World& world, int galaxyIndex, int levelIndex) {
  return platform::Prefs(world).GetInt(GetKey(galaxyIndex, levelIndex), 0) == 1;
}

void LevelUnlockManager::SetLevelUnlocked(platform::World& world, int galaxyIndex, int levelIndex, bool unlocked) {
  auto& prefs = platform::Prefs(world);
  prefs.SetInt(GetKey(galaxyIndex, levelIndex), unlocked ? 1 : 0);
  prefs.Save();
}

}  // namespace game
