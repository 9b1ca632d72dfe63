// The game's own command-line options, read beside the engine's: what each sets, the checks
// between them and the engine's, and where --help lists them.
#include <gtest/gtest.h>

#include <sstream>

#include "state/GameOptions.h"

using game::GameOptions;
using platform::CommandLine;

namespace {

// For tests that look only at the game's options or at the error: the engine's half is parsed into
// a local and dropped.
GameOptions Parse(const std::vector<std::string>& args) {
  CommandLine engine;
  return GameOptions::Parse(args, engine);
}

TEST(GameOptions, AreReadBesideTheEngineOptions) {
  CommandLine c;
  // One call splits a mixed list: the engine's options land in c and the game's in the returned
  // value, whatever order they are given in.
  GameOptions game =
      GameOptions::Parse({"--headless", "--replay", "R.json", "--frames", "600", "--record", "W.json"}, c);
  EXPECT_TRUE(c.headless);
  EXPECT_EQ(*c.frames, 600u);
  EXPECT_EQ(game.replayFile, "R.json");
  EXPECT_EQ(game.recordFile, "W.json");
  EXPECT_TRUE(Parse({"--autopilot"}).autopilot);
  EXPECT_FALSE(Parse({}).autopilot);
}

TEST(GameOptions, TheEndlessRunAndTheDailyTrackAreChosenApart) {
  EXPECT_TRUE(Parse({"--endless"}).endless);
  EXPECT_FALSE(Parse({"--endless"}).daily);
  EXPECT_TRUE(Parse({"--daily"}).daily);
}

TEST(GameOptions, AClassicLevelStartsTheClassicPlayScene) {
  CommandLine c;
  GameOptions game = GameOptions::Parse({"--classic", "--classic-level", "3,9"}, c);
  EXPECT_EQ(game.classicLevel, std::make_optional(std::make_pair(3, 9)));
  // The game's option works through the engine's scene option, which is why an explicit --scene
  // beside it is refused further down.
  EXPECT_EQ(c.scene, "Gameplay");
}

// The classic edition is the edition setting, given after every --setting so that it wins.
TEST(GameOptions, TheClassicEditionIsTheLastEditionSetting) {
  // The same c takes both calls below, so that the second can show what is left of the first.
  CommandLine c;
  GameOptions::Parse({"--classic", "--setting", "edition=current"}, c);
  ASSERT_FALSE(c.settings.empty());
  EXPECT_EQ(c.settings.back(), std::make_pair(std::string("edition"), std::string("classic")));
  // Without --classic no edition entry is added. A size of 1 also shows that parsing starts the
  // settings afresh, since the entries of the first call are gone.
  GameOptions::Parse({"--setting", "edition=current"}, c);
  EXPECT_EQ(c.settings.size(), 1u);
}

TEST(GameOptions, WrongOptionsAndValuesAreRefusedWithAReason) {
  // The reason is a part of the message, not the whole of it. The case with --headless,
  // --offscreen, --endless and --daily breaks an engine rule and a game rule at once and expects
  // the engine's reason, so the engine's check has to come first.
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--replay"}, "--replay needs a value"},
      {{"--headless", "--offscreen", "--endless", "--daily"}, "--headless and --offscreen exclude each other"},
      {{"--classic-level", "1,2"}, "needs --classic"},
      {{"--classic", "--classic-level", "12"}, "expected GALAXY,LEVEL"},
      {{"--classic", "--classic-level", "1,x"}, "not a valid number"},
      {{"--classic", "--scene", "Menu", "--classic-level", "0,0"}, "exclude each other"},
      {{"--endless", "--daily"}, "exclude each other"},
      {{"--endless", "--scene", "Menu"}, "start a run of their own"},
      {{"--daily", "--replay", "R.json"}, "start a run of their own"},
      {{"--classic", "--classic-level", "1,2", "--endless"}, "start a run of their own"},
      {{"--replay", "R.json", "--autopilot"}, "recorded input only"},
      {{"--replay", "R.json", "--input", "I.json"}, "recorded input only"},
  };
  for (const Case& c : cases) {
    try {
      Parse(c.args);
      // Reached only when nothing was thrown; an exception of another type is not caught here and
      // fails the test as well.
      ADD_FAILURE() << "accepted " << c.args.front();
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

// Each of the game's lines goes beside the engine's options it belongs with, in the same column.
TEST(GameOptions, HelpListsThemBesideTheEngineOptions) {
  GameOptions game;
  std::istringstream usage(CommandLine::Usage(game.Table()));
  std::vector<std::string> names;
  for (std::string line; std::getline(usage, line);) {
    // Skips headings and continuation lines, which do not start with two spaces and a dash pair.
    if (!line.starts_with("  --")) continue;
    // Cuts the name between the indent and the next space: in "  --classic-level G,L" that space
    // is at 17, so 15 characters are taken.
    names.push_back(line.substr(2, line.find(' ', 2) - 2));
    // Help text starts at index 29 after at least one space. "  --classic-level G,L" takes 21
    // characters and is filled up with 8 spaces.
    EXPECT_EQ(line[28], ' ') << line;
    EXPECT_NE(line[29], ' ') << line;
  }
  // The comparison covers the full list in order, so an option added, removed or moved on either
  // side needs the same change here.
  const std::vector<std::string> expected = {
      "--headless",    "--offscreen",      "--data-dir",     "--fixed-dt", "--frames",     "--scene",
      "--pref-int",    "--pref-float",     "--pref-string",  "--log",      "--settings",   "--setting",
      "--input",       "--replay",         "--record",       "--platform", "--screenshot", "--screenshot-frames",
      "--seed",        "--autopilot",      "--classic",      "--endless",  "--daily",      "--classic-level",
      "--print-prefs", "--describe-types", "--print-events", "--help"};
  EXPECT_EQ(names, expected);
  EXPECT_NE(CommandLine::Usage(game.Table())
                .find("  --classic-level G,L        with --classic: start the classic play "
                      "scene on galaxy G, level L (0-based)\n"),
            std::string::npos);
}

}  // namespace
