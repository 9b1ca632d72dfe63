// Every shipped level can be cleared through the game's own inputs: the autopilot flies each
// one in the real binary, headless, in fixed frames.
#include <gtest/gtest.h>

#include "support/GameBinary.h"
#include "support/GameWorld.h"

namespace {

class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, IsClearedByTheAutopilot) {
  int galaxy = GetParam() / 10, level = GetParam() % 10;
  testsupport::TempDir dir;
  auto run = testsupport::Quorvel("--headless --fixed-dt 0.02 --frames 9000 --scene Gameplay2.0 --autopilot"
                                  " --pref-int SelectedGalaxyIndex=" + std::to_string(galaxy) +
                                  " --pref-int SelectedLevelIndex=" + std::to_string(level) + " --data-dir " + dir.path);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("Level Cleared!"), std::string::npos) << run.output.substr(0, 2000);
  EXPECT_EQ(run.output.find("Level Failed!"), std::string::npos);
  EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output.substr(0, 2000);
}

INSTANTIATE_TEST_SUITE_P(ThirtyLevels, EveryLevel, ::testing::Range(0, 30), [](const auto& info) {
  return "Galaxy" + std::to_string(info.param / 10) + "Level" + std::to_string(info.param % 10);
});

}  // namespace
