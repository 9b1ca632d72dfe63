// The engine's command line: every option read, wrong ones refused with a reason. The game's
// own options are read beside them in tests/state/GameOptionsTest.cpp.
#include <gtest/gtest.h>

#include "platform/app/CommandLine.h"

using platform::CommandLine;

// One line mixes a bare flag with options that take the next argument, so a value wrongly counted
// would upset what follows it.
TEST(CommandLine, ReadsEveryOption) {
  CommandLine c = CommandLine::Parse({"--headless",
                                      "--fixed-dt",
                                      "0.02",
                                      "--frames",
                                      "600",
                                      "--data-dir",
                                      "D",
                                      "--scene",
                                      "Gameplay2.0",
                                      "--pref-int",
                                      "SelectedGalaxyIndex=2",
                                      "--pref-float",
                                      "GyroSensitivity=1.5",
                                      "--pref-string",
                                      "Tutorial=a=b",
                                      "--screenshot-frames",
                                      "10,200",
                                      "--platform",
                                      "ios",
                                      "--setting",
                                      "analytics.collector="});
  EXPECT_TRUE(c.headless);
  // The step and the frame count are dereferenced unchecked, which relies on both options being
  // given above.
  EXPECT_FLOAT_EQ(*c.fixedDt, 0.02f);
  EXPECT_EQ(*c.frames, 600u);
  EXPECT_EQ(c.dataDir, "D");
  EXPECT_EQ(c.scene, "Gameplay2.0");
  EXPECT_EQ(c.prefInts.at(0), std::make_pair(std::string("SelectedGalaxyIndex"), 2));
  EXPECT_FLOAT_EQ(c.prefFloats.at(0).second, 1.5f);
  EXPECT_EQ(c.prefStrings.at(0).second, "a=b") << "only the first '=' splits";
  // The list splits at commas into frame numbers. An empty entry is an error, not skipped, as the
  // "1,,2" case below shows.
  EXPECT_EQ(c.screenshotFrames, (std::vector<uint64_t>{10, 200}));
  EXPECT_EQ(c.platform, "ios");
  // A setting may have nothing after its '=', but the '=' itself is required: "nokey" is refused
  // below.
  EXPECT_EQ(c.settings.at(0), std::make_pair(std::string("analytics.collector"), std::string()));
}

// Each case pairs a faulty line with a fragment of the message it must give. A number must be read
// whole, so "12x" fails although it starts with 12, while "0" is a number and fails on its range
// instead.
TEST(CommandLine, WrongOptionsAndValuesAreRefusedWithAReason) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--autopilot"}, "unknown option '--autopilot'"},  // the game's, not the engine's
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "12x"}, "not a valid number"},
      {{"--frames", "-3"}, "not a valid number"},
      {{"--fixed-dt", "0"}, "above 0"},
      {{"--fixed-dt", "nan"}, "not a valid number"},
      {{"--pref-int", "KEY"}, "expected KEY=VALUE"},
      {{"--pref-int", "=3"}, "expected KEY=VALUE"},
      {{"--pref-int", "K=three"}, "not a valid number"},
      {{"--setting", "nokey"}, "expected KEY=VALUE"},
      {{"--platform", "amiga"}, "expected android, ios or desktop"},
      {{"--screenshot-frames", "1,,2"}, "not a valid number"},
      {{"--headless", "--offscreen"}, "exclude each other"},
  };
  for (const Case& c : cases) {
    try {
      // Parse has to throw here. Reaching the next line records a failure without stopping, so the
      // remaining cases still run.
      CommandLine::Parse(c.args);
      ADD_FAILURE() << "accepted " << c.args.front();
    } catch (const std::invalid_argument& e) {
      // Searches for the fragment anywhere in the message, so the wording around it may change
      // freely.
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

// A program's own options: read with their values, checked once the whole line is read (after the
// engine's own checks), each listed in --help after the engine's option it names, or last.
TEST(CommandLine, AProgramsOwnOptionsAreReadCheckedAndListedWhereItAsks) {
  // The lambdas below capture these three by reference, so they must outlive every Parse that uses
  // the table.
  std::string ghost;
  bool fast = false;
  std::vector<std::string> checked;
  platform::OptionTable table;
  // The second field names the option's value; left empty, as for --fast, the option takes none
  // and the next argument is read as an option again.
  table.options = {{"--ghost", "FILE", "fly against a ghost", "--frames", [&](const std::string& v) { ghost = v; }},
                   {"--fast", "", "go fast", "--nowhere", [&](const std::string&) { fast = true; }}};
  // Recording the scene shows two things at once: how often the check ran, and that the engine's
  // own options were already filled in.
  table.check = [&](CommandLine& c) { checked.push_back(c.scene); };
  CommandLine c = CommandLine::Parse({"--ghost", "G.json", "--scene", "Menu", "--fast"}, table);
  EXPECT_EQ(ghost, "G.json");
  EXPECT_TRUE(fast);
  EXPECT_EQ(checked, std::vector<std::string>{"Menu"});
  // The two engine flags exclude each other, so this throws before the check runs and the list
  // keeps its single entry from the first parse.
  EXPECT_THROW(CommandLine::Parse({"--headless", "--offscreen", "--fast"}, table), std::invalid_argument);
  EXPECT_EQ(checked.size(), 1u) << "the engine's checks come first";
  try {
    // A program's option that lacks its value is refused in the same words as the engine's
    // --frames.
    CommandLine::Parse({"--ghost"}, table);
    ADD_FAILURE() << "a value was left out";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "--ghost needs a value");
  }

  const std::string usage = CommandLine::Usage(table);
  // Matching three neighbouring lines in one string pins the order, with --ghost directly after
  // the --frames it names, as well as the column where the descriptions start.
  EXPECT_NE(usage.find("  --frames N                 quit after N frames\n"
                       "  --ghost FILE               fly against a ghost\n"
                       "  --scene NAME"),
            std::string::npos)
      << usage;
  // No engine option is called --nowhere, so --fast falls to the very end, after --help.
  EXPECT_TRUE(
      usage.ends_with("  --help                     show this text and exit\n"
                      "  --fast                     go fast\n"))
      << usage;
  // Without a table the program's options are absent, so nothing lingers from the earlier calls.
  EXPECT_EQ(CommandLine::Usage().find("--ghost"), std::string::npos);
}
