// The real game binary played through level selection by clicks only: a ship and colour, the
// carousel to the second galaxy and back, the first level flown by the autopilot, back to level
// selection from the cleared panel, and a locked level unlocked by a rewarded video watched to
// its end and then started. The cleared panel's button is pressed every few frames from early on
// (presses before the level is cleared find nothing and are skipped), so the flight may take longer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameBinary.h"
#include "support/GameWorld.h"

namespace {

using testsupport::ExpectInOrder;
using testsupport::GameRun;
using testsupport::Quorvel;

int Count(const std::string& output, const std::string& text) {
  int n = 0;
  for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++n;
  return n;
}

TEST(LevelSelectionJourney, ShipColourGalaxyAndLevelReachThePlaySceneAndARewardOpensALockedLevel) {
  testsupport::TempDir dir;
  GameRun run = Quorvel("--headless --scene LevelSelection --autopilot --fixed-dt 0.02 --frames 2950 --data-dir " +
                        dir.path + " --input " + QUORVEL_FIXTURES + "/input/level_selection_journey.json");
  ASSERT_EQ(run.status, 0) << run.output;
  ExpectInOrder(run.output,
                {
                    "Color 2 selected for Ship 1.",
                    "Ship 1, color 2 selected.",
                    "Galaxy index 1 stored. Level Selection Panel opened.",
                    "Galaxy index 0 stored. Level Selection Panel opened.",
                    "Level 0 clicked.",
                    "Scene loaded: Gameplay2.0",
                    "GalaxyManager started. GalaxyIndex=0, LevelIndex=0",
                    "Level Cleared!",
                    "Scene loaded: LevelSelection",
                    "Galaxy index 0 stored. Level Selection Panel opened.",  // straight from the galaxy panel
                    "Level 2 clicked.",
                    "Attempting to load a locked level.",
                    "I got RewardedVideoOnAdRewardedEvent",
                    "Level Unlocked! 0 2",
                    "I got RewardedVideoOnAdClosedEvent",
                    "Level 2 clicked.",
                    "Scene loaded: Gameplay2.0",
                    "GalaxyManager started. GalaxyIndex=0, LevelIndex=2",
                });
  // Two entries into level selection: the second break of the cycle asks for an interstitial,
  // which, the first of the run, is only loaded.
  EXPECT_EQ(Count(run.output, "I got InterstitialOnAdLoadedEvent"), 1) << run.output;
  EXPECT_EQ(Count(run.output, "I got InterstitialOnAdDisplayedEvent"), 0);

  GameRun prefs = Quorvel("--print-prefs --data-dir " + dir.path);
  for (const char* line : {"CameFromGameplay = 0\n", "Galaxy0_Level1_Unlocked = 1\n", "Galaxy0_Level2_Unlocked = 1\n",
                           "SelectedColorIndex = 2\n", "SelectedShipIndex = 1\n", "SelectedLevelIndex = 2\n"}) {
    EXPECT_NE(prefs.output.find(line), std::string::npos) << line << prefs.output;
  }
  GameRun events = Quorvel("--print-events --data-dir " + dir.path);
  ExpectInOrder(events.output,
                {"1 progression start \"Galaxy 0 Level 0\"", "2 progression complete \"Galaxy 0 Level 0\"",
                 "3 progression start \"Galaxy 0 Level 2\""});
  EXPECT_EQ(Count(events.output, "\n"), 3) << events.output;
}

}  // namespace
