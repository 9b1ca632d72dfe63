/*
 * Checks the level flags in a world whose only added service is a preference store on a temporary
 * file, from unset through open and a stray value to closed again.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/LevelUnlockManager.h"
#include "support/GameWorld.h"

using game::LevelUnlockManager;

TEST(LevelUnlockManager, FlagsAreIntegersUnderTheirKeysAndSavedAtOnce) {
  testsupport::TempDir dir;
  {
    platform::World world;
    world.AddService(std::make_unique<platform::PreferenceStore>(dir.path + "/prefs.db"));
    EXPECT_EQ(LevelUnlockManager::GetKey(0, 3), "Galaxy0_Level3_Unlocked");
    EXPECT_FALSE(LevelUnlockManager::IsLevelUnlocked(world, 1, 0));
    LevelUnlockManager::SetLevelUnlocked(world, 1, 0, true);
    EXPECT_EQ(platform::Prefs(world).GetInt("Galaxy1_Level0_Unlocked", -1), 1);
    EXPECT_FALSE(platform::Prefs(world).HasPendingWrites()) << "the store is saved at once";
    EXPECT_TRUE(LevelUnlockManager::IsLevelUnlocked(world, 1, 0));
    EXPECT_FALSE(LevelUnlockManager::IsLevelUnlocked(world, 1, 1));
    platform::Prefs(world).SetInt("Galaxy2_Level4_Unlocked", 2);
    EXPECT_FALSE(LevelUnlockManager::IsLevelUnlocked(world, 2, 4)) << "only 1 means open";
    LevelUnlockManager::SetLevelUnlocked(world, 1, 0, false);
    // The fallback of -1 tells a stored 0 from a missing key: closing a level writes 0 and does
    // not remove the flag.
    EXPECT_EQ(platform::Prefs(world).GetInt("Galaxy1_Level0_Unlocked", -1), 0);
  }
}
