// The classic progress dictionary: its defaults, how the classic menu's start fills the store and
// loads it back, lookups and changes, and the galaxy test that reads only level entries.
#include <gtest/gtest.h>

#include <string>

#include "ClassicWorld.h"
#include "state/LevelUnlockManager.h"

namespace game {
namespace {

using Dict = CommonFunctions;

// Checks the lock table in three steps: its defaults, its copy in the preference store, and the
// galaxy test computed from it. The dictionary is static and outlives a test, so each test relies
// on the base SetUp to put the defaults back and open an empty in-memory store. From there
// savePlayerData carries entries from dictionary to store, getPlayerData carries them back, and
// changeGameDictionary writes to both at once.
class ClassicProgress : public classictest::ClassicWorld {
 protected:
  void SetUp() override {
    // Must come first: it creates the game that World() dereferences.
    ClassicWorld::SetUp();
    World().scenes().NewEmptyScene("Menu");
  }
  static int CountOf(const std::string& value) {
    int n = 0;
    for (auto& [key, v] : Dict::gameDictionary) n += v == value;
    return n;
  }
};

TEST_F(ClassicProgress, DefaultsOpenGalaxyZeroAndEveryFirstLevel) {
  // Five galaxy entries plus 5 x 10 level entries. The 6 "no" are galaxy 0 and the first level of
  // each galaxy, which leaves 4 + 45 = 49 "yes".
  EXPECT_EQ(Dict::gameDictionary.size(), 55u);
  EXPECT_EQ(CountOf("no"), 6);
  EXPECT_EQ(CountOf("yes"), 49);
  EXPECT_EQ(Dict::getGameDictionaryData("galaxy0locked"), "no");
  EXPECT_EQ(Dict::getGameDictionaryData("galaxy4locked"), "yes");
  for (int g = 0; g < 5; ++g) {
    EXPECT_EQ(Dict::getGameDictionaryData(Dict::LevelKey(g, 0)), "no") << g;
    EXPECT_EQ(Dict::getGameDictionaryData(Dict::LevelKey(g, 9)), "yes") << g;
  }
  EXPECT_EQ(Dict::LevelKey(0, 3), "galaxy0level3locked");
  EXPECT_EQ(Dict::GalaxyKey(1), "galaxy1locked");
  // No classic key is a key of the current scenes.
  EXPECT_NE(Dict::LevelKey(0, 0), LevelUnlockManager::GetKey(0, 0));
}

TEST_F(ClassicProgress, SavingWritesOnlyAbsentKeysAndLoadingBringsTheStoreBack) {
  // An earlier run left an opened level and, oddly, a galaxy marked open by hand.
  Prefs().SetString("galaxy0level5locked", "no");
  Prefs().SetString("galaxy3locked", "maybe");
  Dict::savePlayerData(World());
  // Both keys set by hand belong to the table, so saving adds the other 53 and the total is still
  // 55.
  EXPECT_EQ(Prefs().Entries().size(), 55u);
  EXPECT_EQ(Prefs().GetString("galaxy0level5locked"), "no") << "a present key is never overwritten";
  EXPECT_EQ(Prefs().GetString("galaxy3locked"), "maybe");
  EXPECT_EQ(Prefs().GetString("galaxy2level0locked"), "no");
  EXPECT_EQ(Prefs().GetString("galaxy2level1locked"), "yes");

  Dict::getPlayerData(World());
  EXPECT_EQ(Dict::getGameDictionaryData("galaxy0level5locked"), "no");
  // The stored text comes back as it is, without being reduced to "yes" or "no".
  EXPECT_EQ(Dict::getGameDictionaryData("galaxy3locked"), "maybe");
  EXPECT_EQ(Dict::getGameDictionaryData("galaxy0level4locked"), "yes");
}

TEST_F(ClassicProgress, LoadingLeavesEntriesOutsideTheTableAlone) {
  Dict::changeGameDictionary(World(), "galaxy7level2locked", "no");
  EXPECT_EQ(Prefs().GetString("galaxy7level2locked"), "no") << "a new key is added and stored";
  // Store and dictionary now disagree on this key, so the last check can tell whether loading
  // touched it.
  Prefs().SetString("galaxy7level2locked", "yes");
  Dict::savePlayerData(World());
  Dict::getPlayerData(World());
  EXPECT_EQ(Dict::getGameDictionaryData("galaxy7level2locked"), "no");
}

TEST_F(ClassicProgress, ChangesReachTheDictionaryAndTheStoreTogether) {
  Dict::changeGameDictionary(World(), "galaxy1level4locked", "no");
  EXPECT_EQ(Dict::getGameDictionaryData("galaxy1level4locked"), "no");
  EXPECT_EQ(Prefs().GetString("galaxy1level4locked"), "no");
  // The store began empty and savePlayerData was not called, so this one entry comes from the
  // change itself.
  EXPECT_EQ(Prefs().Entries().size(), 1u) << "nothing else is written";
}

TEST_F(ClassicProgress, AGalaxyIsLockedWhileAnyOfItsLevelsIsYes) {
  // Level 0 is open by default, but levels 1 to 9 still read "yes".
  EXPECT_TRUE(Dict::isGalaxyLocked(0));
  for (int l = 1; l < 9; ++l) Dict::changeGameDictionary(World(), Dict::LevelKey(0, l), "no");
  EXPECT_TRUE(Dict::isGalaxyLocked(0)) << "level 9 is still locked";
  Dict::changeGameDictionary(World(), Dict::LevelKey(0, 9), "no");
  EXPECT_FALSE(Dict::isGalaxyLocked(0));

  // Only the level entries count, and anything but "yes" is open.
  for (int l = 0; l < 10; ++l) Dict::changeGameDictionary(World(), Dict::LevelKey(2, l), l == 3 ? "" : "no");
  // The galaxy's own entry still says locked while the next check finds the galaxy open, so
  // isGalaxyLocked does not consult it.
  EXPECT_EQ(Dict::getGameDictionaryData("galaxy2locked"), "yes");
  EXPECT_FALSE(Dict::isGalaxyLocked(2));
}

TEST_F(ClassicProgress, AMissingKeyReadsEmptyWithAWarning) {
  // Has to exist before the lookup, to catch the warning it logs.
  platform::LogCapture log;
  EXPECT_EQ(Dict::getGameDictionaryData("galaxy9level0locked"), "");
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "no lock entry 'galaxy9level0locked'"), 1);
}

}  // namespace
}  // namespace game
