// The real game binary played by keys alone. Enter, pressed every so often and nothing else,
// walks a new player from the main menu of either edition into a level, because every screen
// opens with the focus on its main action. And in real GL screenshots the frame round the
// focused control shows: the picture with it differs from the one without it (a touch hides
// it) only in a bright outline round one control.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/render/ImageFile.h"
#include "support/GameBinary.h"
#include "support/GameWorld.h"

namespace {

using testsupport::ExpectInOrder;
using testsupport::GameRun;
using testsupport::Quorvel;

struct Journey {
  const char* name;
  const char* options;
  std::vector<std::string> lines;
  friend void PrintTo(const Journey& j, std::ostream* os) { *os << j.name; }
};

class EnterAlone : public ::testing::TestWithParam<Journey> {};

TEST_P(EnterAlone, WalksFromTheMenuIntoALevel) {
  testsupport::TempDir dir;
  std::string events;
  for (int frame = 60; frame <= 420; frame += 90) {
    events += (events.empty() ? "" : ",") + std::string("{\"frame\": ") + std::to_string(frame) +
              ", \"type\": \"keyPress\", \"key\": \"Enter\"}";
  }
  GameRun run = Quorvel(std::string("--headless --fixed-dt 0.02 --frames 480 --scene Menu ") + GetParam().options +
                        " --data-dir " + dir.path + " --input " + testsupport::WriteInputScript(dir.path, events));
  ASSERT_EQ(run.status, 0) << run.output;
  ExpectInOrder(run.output, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Editions, EnterAlone,
    ::testing::Values(
        Journey{"Current",
                "",
                {"Focus: Canvas/SafeArea/Column/PlayButton", "Scene loaded: LevelSelection",
                 "Focus: Canvas/ShipPanel/Select", "Ship 0, color 0 selected.", "Focus: Canvas/GalaxyPanel/Choose",
                 "Galaxy index 0 stored.", "Focus: Canvas/LevelPanel/Level1", "Level 0 clicked.",
                 "Scene loaded: Gameplay2.0", "GalaxyManager started. GalaxyIndex=0, LevelIndex=0"}},
        Journey{"Classic",
                "--classic",
                {"Focus: Canvas/BtnShip", "Selected Ship : 0", "Scene loaded: Levelselection",
                 "Focus: Canvas/GalaxyPanel/BtnSelect", "Focus: Canvas/LevelPanel/Level0", "Scene loaded: Gameplay"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Where two pictures of the same size differ clearly.
struct Difference {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int count = 0, brighter = 0;
  std::vector<bool> mask;
};

Difference Compare(const platform::Image& with, const platform::Image& without) {
  Difference d;
  d.mask.assign(static_cast<size_t>(with.width * with.height), false);
  for (int y = 0; y < with.height; ++y) {
    for (int x = 0; x < with.width; ++x) {
      const size_t i = static_cast<size_t>(y * with.width + x);
      const uint8_t *a = &with.rgba[i * 4], *b = &without.rgba[i * 4];
      const int sumA = a[0] + a[1] + a[2], sumB = b[0] + b[1] + b[2];
      if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) <= 60) continue;
      d.mask[i] = true;
      ++d.count;
      d.brighter += sumA > sumB;
      d.left = std::min(d.left, x), d.right = std::max(d.right, x);
      d.top = std::min(d.top, y), d.bottom = std::max(d.bottom, y);
    }
  }
  return d;
}

class FocusFrame : public ::testing::TestWithParam<Journey> {};

TEST_P(FocusFrame, ShowsAsABrightOutlineRoundTheMainAction) {
  testsupport::TempDir dir;
  auto shoot = [&](const std::string& name, const std::string& events) {
    const std::string shots = dir.path + "/" + name;
    GameRun run =
        Quorvel(std::string("--offscreen --seed 7 --fixed-dt 0.02 --frames 45 --scene Menu ") + GetParam().options +
                " --data-dir " + dir.path + "/" + name + "-data --input " +
                testsupport::WriteInputScript(dir.path, events) + " --screenshot " + shots + " --screenshot-frames 40");
    if (run.output.find("no usable OpenGL context") != std::string::npos) return platform::ImageRef();
    EXPECT_EQ(run.status, 0) << run.output;
    return platform::ReadImageFile(shots + "/frame_40.png");
  };
  // A tap on the screen's edge, where nothing is, hides the frame in the second picture.
  platform::ImageRef with = shoot("with", "");
  if (!with) GTEST_SKIP() << "no OpenGL context here";
  platform::ImageRef without = shoot("without", R"({"frame": 5, "type": "touchBegin", "fraction": [0.01, 0.3]},
                                                   {"frame": 6, "type": "touchEnd"})");
  ASSERT_TRUE(without);
  ASSERT_EQ(with->width, without->width);
  const Difference d = Compare(*with, *without);
  ASSERT_GT(d.count, 0) << "no frame to be seen";
  EXPECT_GT(d.brighter, d.count * 9 / 10) << "the frame lightens what it covers";
  const int width = d.right - d.left + 1, height = d.bottom - d.top + 1;
  EXPECT_GT(width, with->width / 10) << "round a control a thumb can hit";
  EXPECT_LT(width, with->width) << "not the whole screen";
  // An outline: the middle of what changed stays as it was.
  int inside = 0;
  for (int y = d.top + height / 4; y < d.bottom - height / 4; ++y) {
    for (int x = d.left + width / 4; x < d.right - width / 4; ++x)
      inside += d.mask[static_cast<size_t>(y * with->width + x)];
  }
  EXPECT_EQ(inside, 0);
}

INSTANTIATE_TEST_SUITE_P(Editions, FocusFrame,
                         ::testing::Values(Journey{"Current", "", {}}, Journey{"Classic", "--classic", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
