// Which levels are open: one integer flag per level in the preference store, 1 meaning open.
#pragma once

#include <string>

namespace platform {
class World;
}

namespace game {

class LevelUnlockManager {
 public:
  LevelUnlockManager() = delete;
  // "Galaxy{g}_Level{l}_Unlocked", both indices 0-based in plain decimal.
  static std::string GetKey(int galaxyIndex, int levelIndex);
  static bool IsLevelUnlocked(platform::World& world, int galaxyIndex, int levelIndex);
  // Stores 1 or 0 and saves the store at once.
  static void SetLevelUnlocked(platform::World& world, int galaxyIndex, int levelIndex, bool unlocked);
  // Opens what clearing a level opens: the next level of its galaxy, and after the ninth (index 8)
  // also the next galaxy's first; the last level of a galaxy opens nothing. Each level newly
  // opened is logged, and so is a galaxy cleared to its end.
  static void UnlockAfterClearing(platform::World& world, int galaxyIndex, int levelIndex);
};

}  // namespace game
