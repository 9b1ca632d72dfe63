// The game binary's command line, start-up routing and stored preferences.
#include <gtest/gtest.h>

#include <string>

#include "support/GameBinary.h"
#include "support/GameWorld.h"

namespace {
using testsupport::GameRun;
using testsupport::Quorvel;

// Runs the game binary through Quorvel with different command lines and judges each run by its
// exit status and the text it prints. A test that plays or stores something makes its own TempDir
// and passes it as --data-dir, so no preferences leak between tests. Runs inside one test share
// that folder, which is how a later run sees what an earlier one stored. The order of the runs
// therefore matters.
TEST(GameBinary, FirstStartShowsTheTutorialAndLaterStartsTheMenu) {
  testsupport::TempDir dir;
  const std::string common = "--headless --fixed-dt 0.02 --frames 600 --data-dir " + dir.path;
  GameRun first = Quorvel(common);
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("Scene loaded: Tutorial"), std::string::npos) << first.output;
  // Without --autopilot nothing answers the prompts, so 600 frames of 0.02 s (12 s of game time)
  // must end with the tutorial still open.
  EXPECT_EQ(first.output.find("Scene loaded: Menu"), std::string::npos);

  GameRun second = Quorvel(common);
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find("Scene loaded: Menu"), std::string::npos) << second.output;

  // A separate run reads the preference back, so it must have outlived the runs that played.
  GameRun prefs = Quorvel("--print-prefs --data-dir " + dir.path);
  EXPECT_EQ(prefs.status, 0);
  EXPECT_NE(prefs.output.find("Tutorial = false\n"), std::string::npos) << prefs.output;
}

TEST(GameBinary, ANewPlayerFliesTheTutorialToTheMenuAndLaterStartsThere) {
  testsupport::TempDir dir;
  const std::string common = "--headless --fixed-dt 0.02 --autopilot --data-dir " + dir.path;
  GameRun first = Quorvel(common + " --frames 2500");
  ASSERT_EQ(first.status, 0) << first.output;
  // In this order: the splash, the tutorial, each prompt shown and answered, the finish, the menu.
  const char* steps[] = {"Scene loaded: Start",        "Scene loaded: Tutorial",
                         "Tutorial prompt 0 shown",    "Tutorial prompt 1 shown",
                         "Tutorial prompt 1 answered", "Tutorial prompt 2 shown",
                         "Tutorial prompt 2 answered", "Level Cleared!",
                         "Scene loaded: Menu",         "Loading."};
  size_t at = 0;
  for (const char* step : steps) {
    // Each search starts where the previous step was found, so a step printed only before that
    // point counts as missing. The start is the match itself, not its end: listing the same step
    // twice in a row would match one line twice.
    size_t found = first.output.find(step, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << step << "\n" << first.output;
    at = found;
  }
  EXPECT_EQ(first.output.find("Level Failed!"), std::string::npos);
  EXPECT_EQ(first.output.find("[error]"), std::string::npos) << first.output;
  EXPECT_NE(Quorvel("--print-prefs --data-dir " + dir.path).output.find("Tutorial = false\n"), std::string::npos);

  GameRun second = Quorvel(common + " --frames 600");
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find("Scene loaded: Menu"), std::string::npos) << second.output;
  EXPECT_EQ(second.output.find("Scene loaded: Tutorial"), std::string::npos);
}

TEST(GameBinary, StoredValuesFromTheCommandLineArePrintedSorted) {
  testsupport::TempDir dir;
  GameRun set = Quorvel("--headless --fixed-dt 0.02 --frames 1 --scene Menu --data-dir " + dir.path +
                        " --pref-int SelectedLevelIndex=4 --pref-float GyroSensitivity=1.5 --pref-string Name=Ann");
  ASSERT_EQ(set.status, 0) << set.output;
  GameRun prefs = Quorvel("--print-prefs --data-dir " + dir.path);
  // The whole output is compared, so any further stored preference would fail this. The options
  // were given in another order, S, G, N.
  EXPECT_EQ(prefs.output, "GyroSensitivity = 1.5\nName = Ann\nSelectedLevelIndex = 4\n");
}

TEST(GameBinary, SettingsFromTheCommandLineGoOverEveryFile) {
  testsupport::TempDir dir;
  // Numbers are read as numbers; a value that is not JSON is text, which a number setting refuses.
  GameRun run = Quorvel("--headless --frames 2 --data-dir " + dir.path +
                        " --setting ads.fillRate=0.5 --setting ads.loadSeconds=2 --setting ads.startSeconds=soon");
  ASSERT_EQ(run.status, 0) << run.output;
  // The first two numbers come from the command line; the start time shows the value still in
  // force after "soon" was refused.
  EXPECT_NE(run.output.find("fill rate 0.5, load 2 s, start 0.5 s"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("'ads.startSeconds' should be a finite number, not \"soon\""), std::string::npos)
      << run.output;
}

TEST(GameBinary, AWrongOptionExitsWithStatusTwoAndSaysWhy) {
  GameRun r = Quorvel("--frames lots");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("--frames: 'lots' is not a valid number"), std::string::npos) << r.output;
  EXPECT_EQ(Quorvel("--help").status, 0);
}

TEST(GameBinary, AnUnknownStartSceneIsAClearError) {
  testsupport::TempDir dir;
  GameRun r = Quorvel("--headless --fixed-dt 0.02 --frames 5 --scene Nowhere --data-dir " + dir.path);
  // The option itself is well formed, so this is status 1, not the 2 of a wrong option.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("scenes/Nowhere.json: scene file not found"), std::string::npos) << r.output;
}

}  // namespace
