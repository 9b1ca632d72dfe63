// The level selection handler on the shipped scene: which panel opens, the first level kept open,
// the galaxy's sky, the grid's looks, starting a level, and the rewarded unlock through the ad
// manager and our own ad network.
#include <gtest/gtest.h>

#include "menus/LevelSelectionTestWorld.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/net/HttpClient.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/LevelUnlockManager.h"
#include "state/PrefKeys.h"

namespace {

using game::LevelUnlockManager;
using menutest::LevelSelectionWorld;

// Galaxies and levels are counted from zero in these helpers, as in the saved keys and the log,
// while the level buttons in the scene are named from Level1.
class LevelGrid : public LevelSelectionWorld {
 protected:
  // Starts from the ship panel with the carousel on galaxy 0, so g presses of Next reach galaxy g.
  // The 1.2 s after each press, 60 frames, lets the carousel come to rest before the next click.
  // With g = 0 no frame passes at all.
  void ToGalaxy(int g) {
    Click("Canvas/ShipPanel/Select");
    for (int i = 0; i < g; ++i) {
      Click("Canvas/GalaxyPanel/Next");
      Seconds(1.2);
    }
    Click("Canvas/GalaxyPanel/Choose");
  }
  // Level index 4 is the button "Level5".
  void PressLevel(int j) { Click("Canvas/LevelPanel/Level" + std::to_string(j + 1)); }
  void WaitForVideo() {
    // Waits at most 200 frames, 4 s of game time, for a video to load. A failed ASSERT in a helper
    // leaves only the helper, so the test body goes on after it.
    for (int i = 0; i < 200 && !network->IsRewardedVideoAvailable(); ++i) Frames(1);
    ASSERT_TRUE(network->IsRewardedVideoAvailable());
  }
  void CloseVideo() {
    // Checked first because the close button is dereferenced next and exists only with an ad on
    // screen. The tap goes to the middle of its rectangle, and the frame after it lets the close
    // be handled.
    ASSERT_EQ(network->FullScreenFormat(), platform::AdFormat::RewardedVideo);
    platform::Rect r = *network->CloseButton();
    network->TapAt({r.x + r.width / 2, r.y + r.height / 2});
    Frames(1);
  }
};

TEST_F(LevelGrid, FirstVisitOpensTheFirstLevelSavedAndShowsTheShipPanel) {
  testsupport::TempDir dir;
  // Added before Open, since the first level is unlocked when the scene's components start.
  game->AddService(std::make_unique<platform::PreferenceStore>(dir.path + "/prefs.db"));
  Open();
  // A second store opened on the same file sees what was written to disk, not what the game's own
  // store may still hold in memory.
  EXPECT_EQ(platform::PreferenceStore(dir.path + "/prefs.db").GetInt("Galaxy0_Level0_Unlocked"), 1) << "saved at once";
  EXPECT_TRUE(Shown("Canvas/ShipPanel") && Shown("ShipAnchor"));
  EXPECT_FALSE(Shown("Canvas/GalaxyPanel") || Shown("Canvas/LevelPanel"));
  // SetUp turns the pacing cycle back to 0, so a value of 1 means exactly one break was counted on
  // entry.
  EXPECT_EQ(game::CommonFunctions::PacingPosition(), 1) << "entering is a break";
  ToGalaxy(0);
  EXPECT_TRUE(Shown("Canvas/LevelPanel"));
  EXPECT_FALSE(Shown("Canvas/GalaxyPanel"));
  for (int j = 0; j < 10; ++j) EXPECT_EQ(LooksOpen(j), j == 0) << j;
}

TEST_F(LevelGrid, FromThePausePanelItOpensOnTheGalaxyPanelAndForgetsThatItDid) {
  platform::Prefs(*game).SetInt(game::keys::kCameFromGameplay, 1);
  // Stands for the time scale left at 0 by a paused game. The scene must set it back to 1 itself.
  game->SetTimeScale(0);
  Open();
  EXPECT_TRUE(Shown("Canvas/GalaxyPanel"));
  EXPECT_FALSE(Shown("Canvas/ShipPanel") || Shown("Canvas/LevelPanel") || Shown("ShipAnchor"));
  // The default of -1 tells a flag stored as 0 from one that was merely removed.
  EXPECT_EQ(platform::Prefs(*game).GetInt(game::keys::kCameFromGameplay, -1), 0);
  EXPECT_EQ(game->TimeScale(), 1.0f);
  Open();
  EXPECT_TRUE(Shown("Canvas/ShipPanel")) << "the next entry opens on the ship panel again";
}

TEST_F(LevelGrid, ChoosingAGalaxyStoresItShowsItsSkyAndNameAndItsOwnLocks) {
  platform::Prefs(*game).SetInt(LevelUnlockManager::GetKey(1, 3), 1);
  platform::Prefs(*game).SetInt(LevelUnlockManager::GetKey(1, 4), 7);  // anything but 1 is locked
  Open();
  // Capturing starts after Open, so only messages from the walk to the galaxy are counted.
  platform::LogCapture log;
  ToGalaxy(1);
  EXPECT_EQ(platform::Prefs(*game).GetInt(game::keys::kSelectedGalaxyIndex), 1);
  EXPECT_EQ(log.Count("Galaxy index 1 stored. Level Selection Panel opened."), 1);
  EXPECT_EQ(Object("Canvas/LevelPanel/GalaxyName")->GetComponent<platform::Text>()->text, "Ember Reach");
  const platform::SkyMaterial& galaxySky = *carousel->galaxyData[1].skyboxMaterial;
  EXPECT_EQ(platform::RenderSettings::Current().sky.topColor, galaxySky.topColor);
  for (int j = 0; j < 10; ++j) EXPECT_EQ(LooksOpen(j), j == 3) << j;
  Click("Canvas/LevelPanel/Back");
  EXPECT_TRUE(Shown("Canvas/GalaxyPanel"));
  EXPECT_FALSE(Shown("Canvas/LevelPanel"));
  EXPECT_EQ(platform::RenderSettings::Current().sky.topColor, galaxySky.topColor) << "the sky stays";
}

TEST_F(LevelGrid, TheSkyTurnsADegreeASecondAndWrapsBelow360) {
  Open();
  float start = handler->currentRotation;
  Seconds(2);
  // 100 frames of 0.02 s at one degree a second give 2 degrees. The tolerance of 0.03 leaves room
  // for one frame more or less.
  EXPECT_NEAR(handler->currentRotation - start, 2.0f, 0.03f);
  EXPECT_FLOAT_EQ(platform::RenderSettings::Current().sky.GetFloat("_Rotation"), handler->currentRotation);
  // One frame adds 0.02, giving 360.01, which must come out as 0.01. The tight tolerance rules out
  // a wrap that simply resets the angle to 0.
  handler->currentRotation = 359.99f;
  Frames(1);
  EXPECT_NEAR(handler->currentRotation, 0.01f, 0.001f);
}

TEST_F(LevelGrid, MissingReferencesWarnAndKeepTheGalaxyPanel) {
  struct Case {
    const char* missing;
    const char* warning;
  };
  for (const Case& c : {Case{"carousel", "GalaxyCarouselController reference is missing!"},
                        Case{"background", "Level Selection Background Image reference is missing!"},
                        Case{"record", "No GalaxyData found for index 0"}}) {
    // Loading the scene afresh for each case restores what the previous one removed, so just one
    // thing is missing at a time.
    Open();
    Click("Canvas/ShipPanel/Select");
    if (std::string(c.missing) == "carousel") handler->galaxyCarousel.Reset();
    if (std::string(c.missing) == "background") handler->levelSelectionBackground.Reset();
    if (std::string(c.missing) == "record") carousel->galaxyData.clear();
    // Started after the reference is taken away and just before the call, so the count of 1
    // belongs to this call alone.
    platform::LogCapture log;
    handler->OnGalaxyClicked();
    EXPECT_EQ(log.Count(platform::LogLevel::Warning, c.warning), 1) << c.missing;
    EXPECT_TRUE(Shown("Canvas/GalaxyPanel")) << c.missing;
    EXPECT_FALSE(Shown("Canvas/LevelPanel")) << c.missing;
  }
}

TEST_F(LevelGrid, AnOpenLevelStartsWithOneStartEventALockedOneDoesNot) {
  testsupport::TempDir dir;
  platform::HttpClient http;
  game->AddService(std::make_unique<platform::AnalyticsService>(dir.path + "/analytics.db", "", http));
  // Of the levels pressed below, this opens 4 in galaxy 1 and leaves 2 locked.
  platform::Prefs(*game).SetInt(LevelUnlockManager::GetKey(1, 4), 1);
  Open();
  ToGalaxy(1);
  platform::LogCapture log;
  PressLevel(2);
  EXPECT_EQ(log.Count("Level 2 clicked."), 1);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "Attempting to load a locked level."), 1);
  EXPECT_EQ(platform::Prefs(*game).GetInt(game::keys::kSelectedLevelIndex), 2) << "stored before the lock is tested";
  EXPECT_FALSE(game->scenes().LoadPending());
  PressLevel(4);
  ASSERT_TRUE(game->scenes().LoadPending());
  std::vector<std::string> events = platform::AnalyticsService::ReadEvents(dir.path + "/analytics.db");
  // A single event after two presses shows that the locked level reported nothing.
  ASSERT_EQ(events.size(), 1u);
  // rfind with position 0 can match only at the start, so this is a prefix test and whatever
  // follows the level name is ignored.
  EXPECT_EQ(events[0].rfind("1 progression start \"Galaxy 1 Level 4\"", 0), 0u) << events[0];
  // The load is only pending after the click; the next frame carries it out.
  Frames(1);
  EXPECT_EQ(game->scenes().ActiveSceneName(), "Gameplay2.0");
}

TEST_F(LevelGrid, TheRewardUnlocksTheLevelPressedLastAndRefreshesTheGridInPlace) {
  Open();
  ToGalaxy(1);
  WaitForVideo();
  PressLevel(2);
  EXPECT_EQ(network->FullScreenFormat(), platform::AdFormat::RewardedVideo);
  CloseVideo();  // closed early: nothing
  // Three seconds are allowed for a late reward, so the level staying locked is not just a matter
  // of looking too early.
  Seconds(3);
  EXPECT_FALSE(LooksOpen(2));
  WaitForVideo();
  PressLevel(2);
  // The reward must follow the stored level index, not the press that started the video: level 2
  // opened it, yet level 5 is the one unlocked below.
  PressLevel(5);  // the video is on screen; this press only changes the stored level
  platform::LogCapture log;
  // 2.2 s, or 110 frames, is long enough to earn the reward while the video is still on screen.
  // The unlock and the new look are checked before CloseVideo, so they do not wait for the close.
  Seconds(2.2);
  EXPECT_EQ(log.Count("Level Unlocked! 1 5"), 1);
  EXPECT_TRUE(LevelUnlockManager::IsLevelUnlocked(*game, 1, 5));
  EXPECT_FALSE(LevelUnlockManager::IsLevelUnlocked(*game, 1, 2));
  EXPECT_TRUE(LooksOpen(5));
  EXPECT_FALSE(LooksOpen(2));
  EXPECT_FALSE(game->scenes().LoadPending()) << "the level is not started by the reward";
  CloseVideo();
  // The same button that asked for a video now starts the level, as its lock is tested anew on
  // each press.
  PressLevel(5);
  EXPECT_TRUE(game->scenes().LoadPending());
}

TEST_F(LevelGrid, WithoutAVideoAPressOnlyAsksForOne) {
  Open();
  ToGalaxy(0);
  // Holds because only the single frame of Open has run since the network was created: ToGalaxy(0)
  // clicks without stepping.
  ASSERT_FALSE(network->IsRewardedVideoAvailable()) << "the first video is still loading";
  PressLevel(6);
  EXPECT_FALSE(network->FullScreenFormat());
  EXPECT_EQ(platform::Prefs(*game).GetInt(game::keys::kSelectedLevelIndex), 6);
  // Gives the video time to finish loading, so an unlock caused by its mere arrival would be
  // noticed.
  Seconds(3);
  EXPECT_FALSE(LevelUnlockManager::IsLevelUnlocked(*game, 0, 6));
  EXPECT_FALSE(LooksOpen(6));
}

}  // namespace
