// Every shipped level can be cleared through the game's own inputs, every crystal picked up on
// the way (gold): the autopilot flies each
// one in the real binary, headless, in fixed frames, with two different random seeds, since the
// swinging hammers start after a random wait and so meet the ship at a different moment. The run
// of the first seed is recorded, and its replay in the real binary ends the same way on the same
// frame. And none of them can be cleared without input: every level asks for a jump at least.
#include <gtest/gtest.h>

#include <tuple>

#include "support/GameBinary.h"
#include "support/GameWorld.h"

namespace {

class EveryLevel : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(EveryLevel, IsClearedByTheAutopilot) {
  auto [index, seed] = GetParam();
  int galaxy = index / 10, level = index % 10;
  testsupport::TempDir dir;
  // The longest level takes about 2,400 frames from the start line to the finish.
  const std::string recording = dir.path + "/run.json";
  auto run = testsupport::Quorvel(
      "--headless --fixed-dt 0.02 --frames 3600 --scene Gameplay2.0 --autopilot"
      " --seed " +
      std::to_string(seed) + " --pref-int SelectedGalaxyIndex=" + std::to_string(galaxy) +
      " --pref-int SelectedLevelIndex=" + std::to_string(level) + " --data-dir " + dir.path +
      (seed == 1 ? " --record " + recording : std::string()));
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("Level Cleared!"), std::string::npos) << run.output.substr(0, 2000);
  EXPECT_EQ(run.output.find("Level Failed!"), std::string::npos);
  EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output.substr(0, 2000);
  // Every crystal is within reach of a flight that also clears the level: the autopilot takes them all.
  EXPECT_NE(run.output.find(", medal Gold, crystals "), std::string::npos)
      << run.output.substr(run.output.find("Run ended"));
  if (seed != 1) return;

  auto ending = [](const std::string& output) {
    size_t at = output.find("Run ended:");
    return at == std::string::npos ? std::string() : output.substr(at, output.find('\n', at) - at);
  };
  testsupport::TempDir other;
  auto replay = testsupport::Quorvel("--headless --replay " + recording + " --data-dir " + other.path);
  EXPECT_EQ(replay.status, 0) << replay.output.substr(0, 2000);
  EXPECT_NE(ending(run.output), "");
  EXPECT_EQ(ending(replay.output), ending(run.output)) << replay.output.substr(0, 2000);
  EXPECT_EQ(replay.output.find("[error]"), std::string::npos) << replay.output.substr(0, 2000);
}

class EveryLevelUnflown : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevelUnflown, FailsWithNoInput) {
  const int galaxy = GetParam() / 10, level = GetParam() % 10;
  testsupport::TempDir dir;
  auto run = testsupport::Quorvel(
      "--headless --fixed-dt 0.02 --frames 3600 --scene Gameplay2.0 --pref-int SelectedGalaxyIndex=" +
      std::to_string(galaxy) + " --pref-int SelectedLevelIndex=" + std::to_string(level) + " --data-dir " + dir.path);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("Level Failed!"), std::string::npos) << run.output.substr(0, 2000);
  EXPECT_EQ(run.output.find("Level Cleared!"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(ThirtyLevels, EveryLevelUnflown, ::testing::Range(0, 30), [](const auto& info) {
  return "Galaxy" + std::to_string(info.param / 10) + "Level" + std::to_string(info.param % 10);
});

INSTANTIATE_TEST_SUITE_P(ThirtyLevels, EveryLevel, ::testing::Combine(::testing::Range(0, 30), ::testing::Values(1, 2)),
                         [](const auto& info) {
                           int index = std::get<0>(info.param);
                           return "Galaxy" + std::to_string(index / 10) + "Level" + std::to_string(index % 10) +
                                  "Seed" + std::to_string(std::get<1>(info.param));
                         });

}  // namespace
