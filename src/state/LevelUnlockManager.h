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
};

}  // namespace game
