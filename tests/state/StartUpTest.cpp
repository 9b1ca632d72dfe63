#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/PrefKeys.h"
#include "support/GameWorld.h"

using platform::LogCapture;

namespace {

// Plays the shipped start scene until its clip has ended and the next scene has loaded.
std::string SceneAfterSplash(testsupport::GameWorld& game) {
  game->scenes().LoadNow("Start");
  for (int i = 0; i < 1000 && game->scenes().ActiveSceneName() == "Start"; ++i) game->Step(1);
  return game->scenes().ActiveSceneName();
}

// Players' stores already hold these names: renaming one would lose what it keeps.
TEST(StartUp, PreferenceKeysKeepTheirStoredNames) {
  const std::vector<std::pair<const char*, const char*>> keys = {
      {game::keys::kTutorial, "Tutorial"},
      {game::keys::kCameFromGameplay, "CameFromGameplay"},
      {game::keys::kGyroSensitivity, "GyroSensitivity"},
      {game::keys::kSelectedGalaxyIndex, "SelectedGalaxyIndex"},
      {game::keys::kSelectedLevelIndex, "SelectedLevelIndex"},
      {game::keys::kSelectedShipIndex, "SelectedShipIndex"},
      {game::keys::kSelectedColorIndex, "SelectedColorIndex"},
      {game::keys::kGameOpen, "_GAMEOPEN"},
  };
  for (const auto& [key, stored] : keys) EXPECT_STREQ(key, stored);
}

TEST(StartUp, FirstRunGoesToTheTutorialAndLaterRunsToTheMenu) {
  testsupport::TempDir dir;
  {
    testsupport::GameWorld game(dir.path);
    EXPECT_EQ(SceneAfterSplash(game), "Tutorial");
    EXPECT_EQ(platform::Prefs(*game).GetString(game::keys::kTutorial), "true");
  }
  for (int run = 2; run <= 3; ++run) {
    testsupport::GameWorld game(dir.path);
    EXPECT_EQ(SceneAfterSplash(game), "Menu") << "run " << run;
    EXPECT_EQ(platform::Prefs(*game).GetString(game::keys::kTutorial), "false");
  }
}

TEST(StartUp, OnlyTheExactStringTrueRoutesToTheTutorial) {
  // The start scene itself rewrites the flag, so the routing is checked on the flag it reads.
  for (const char* stored : {"true", "True", "TRUE", "true ", "1", "yes", ""}) {
    testsupport::GameWorld game;
    game->scenes().LoadNow("Start");
    game->Step(1);
    platform::Prefs(*game).SetString(game::keys::kTutorial, stored);
    for (int i = 0; i < 1000 && game->scenes().ActiveSceneName() == "Start"; ++i) game->Step(1);
    EXPECT_EQ(game->scenes().ActiveSceneName(), std::string(stored) == "true" ? "Tutorial" : "Menu") << stored;
  }
}

TEST(StartUp, TheSplashEndsWithTheClipAndLoadsInTheBackground) {
  testsupport::GameWorld game;
  LogCapture log;
  game->scenes().LoadNow("Start");
  int frames = 0;
  while (game->scenes().ActiveSceneName() == "Start" && frames < 1000) {
    game->Step(1);
    ++frames;
  }
  EXPECT_EQ(log.Count("Scene loaded: Tutorial"), 1);
  // The shipped clip lasts a few seconds: the load comes after it, not at once and not never.
  EXPECT_GT(frames, 50);
  EXPECT_LT(frames, 600);
}

}  // namespace
