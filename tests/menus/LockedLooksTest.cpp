// What the shipped level selection shows of what is not open yet: the video badge on exactly the
// locked levels with the line that says what it means, the not-reached look of a galaxy in the
// carousel, and the sky behind the galaxy panel, which is always the galaxy shown.
#include <gtest/gtest.h>

#include "menus/LevelSelectionTestWorld.h"
#include "state/LevelUnlockManager.h"
#include "state/PrefKeys.h"

namespace {

using game::LevelUnlockManager;
using menutest::LevelSelectionWorld;

class LockedLooks : public LevelSelectionWorld {
 protected:
  void SetUp() override {
    LevelSelectionWorld::SetUp();
    platform::Prefs(*game).SetInt(game::keys::kCameFromGameplay, 1);  // straight onto the galaxy panel
  }
  bool BadgeShown(int j) { return Shown("Canvas/LevelPanel/Level" + std::to_string(j + 1) + "/Locked/Video"); }
  bool MarkShown() { return Shown("Canvas/GalaxyPanel/NotReached"); }
  platform::Color SkyTop() { return platform::RenderSettings::Current().sky.topColor; }
  platform::Color SkyOf(int g) { return carousel->galaxyData.at(static_cast<size_t>(g)).skyboxMaterial->topColor; }
  void Switch(platform::Button* arrow) {
    arrow->Click();
    Seconds(1.2);
  }
};

TEST_F(LockedLooks, TheVideoBadgeShowsOnExactlyTheLockedLevelsAndTheLineWhileOneIsLocked) {
  Open();
  for (int j : {1, 4, 5}) LevelUnlockManager::SetLevelUnlocked(*game, 0, j, true);
  Click("Canvas/GalaxyPanel/Choose");
  Frames(1);
  for (int j = 0; j < 10; ++j) {
    const bool open = j == 0 || j == 1 || j == 4 || j == 5;
    EXPECT_EQ(LooksOpen(j), open) << j;
    EXPECT_EQ(BadgeShown(j), !open) << "level " << j;
  }
  EXPECT_TRUE(Shown("Canvas/LevelPanel/VideoHint"));
  EXPECT_EQ(Object("Canvas/LevelPanel/VideoHint/Line")->GetComponent<platform::Text>()->text,
            "A video unlocks a locked level");
  // Everything open: no badge and no line.
  for (int j = 0; j < 10; ++j) LevelUnlockManager::SetLevelUnlocked(*game, 0, j, true);
  handler->UpdateLevelSelectionUI(0);
  for (int j = 0; j < 10; ++j) EXPECT_FALSE(BadgeShown(j)) << j;
  EXPECT_FALSE(Shown("Canvas/LevelPanel/VideoHint"));
}

TEST_F(LockedLooks, AGalaxyNotReachedLooksLockedYetCanStillBePicked) {
  LevelUnlockManager::SetLevelUnlocked(*game, 1, 0, true);
  Open();
  EXPECT_FALSE(MarkShown()) << "the first galaxy is always open";
  Switch(carousel->nextButton.Get());
  EXPECT_FALSE(MarkShown()) << "the second galaxy was reached";
  Switch(carousel->nextButton.Get());
  EXPECT_TRUE(MarkShown()) << "the third galaxy is not reached yet";
  EXPECT_TRUE(Shown("Canvas/GalaxyPanel/NotReached/Lock")) << "a padlock, not colour alone";
  Click("Canvas/GalaxyPanel/Choose");
  Frames(1);
  EXPECT_TRUE(Shown("Canvas/LevelPanel")) << "the galaxy can still be picked";
  for (int j = 0; j < 10; ++j) EXPECT_FALSE(LooksOpen(j)) << j;
  Switch(carousel->previousButton.Get());
  EXPECT_FALSE(MarkShown());
}

TEST_F(LockedLooks, TheSkyBehindTheGalaxyPanelFollowsTheGalaxyShown) {
  Open();
  Frames(1);
  EXPECT_EQ(SkyTop(), SkyOf(0));
  Switch(carousel->nextButton.Get());
  EXPECT_EQ(SkyTop(), SkyOf(1));
  Click("Canvas/GalaxyPanel/Choose");
  Frames(1);
  EXPECT_EQ(SkyTop(), SkyOf(1));
  Click("Canvas/LevelPanel/Back");
  Frames(1);
  Switch(carousel->previousButton.Get());
  EXPECT_EQ(SkyTop(), SkyOf(0)) << "the galaxy chosen before does not stay behind the one shown";
  Switch(carousel->nextButton.Get());
  Switch(carousel->nextButton.Get());
  EXPECT_EQ(SkyTop(), SkyOf(2));
}

}  // namespace
