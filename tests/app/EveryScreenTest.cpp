// Every scene of the build list, as a player would first see it: the real binary draws it
// offscreen for a few seconds and the picture must show something, not one flat colour.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/ImageFile.h"
#include "support/GameBinary.h"
#include "support/GameWorld.h"

namespace {

// GoogleTest needs this list to register the tests, so it is read before any test body runs; parse
// throws when the file is missing or malformed.
std::vector<std::string> BuildList() {
  std::ifstream in(std::string(QUORVEL_SOURCE_ASSETS) + "/scenes/build.json");
  return nlohmann::json::parse(in).at("scenes").get<std::vector<std::string>>();
}

// The share of pixels that differ clearly from the picture's most common colour.
double ShareAwayFromCommonest(const platform::Image& image) {
  std::map<uint32_t, int> counts;
  const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  auto at = [&](size_t i) { return &image.rgba[i * 4]; };
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* p = at(i);
    // Four bits per channel make a 12-bit key, so near shades count as one colour: (200, 100, 50)
    // gives 12, 6, 3 and the key 0xC63.
    ++counts[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)];
  }
  uint32_t commonest = 0;
  int most = 0;
  for (auto [key, n] : counts) {
    if (n > most) most = n, commonest = key;
  }
  // Back to the middle of each 16-wide step: 12, 6, 3 become 200, 104, 56. Pixels of that group
  // lie at most 8 off per channel, 24 in sum, and so stay under the limit of 60 below.
  const int r = static_cast<int>((commonest >> 8) & 15) * 16 + 8, g = static_cast<int>((commonest >> 4) & 15) * 16 + 8,
            b = static_cast<int>(commonest & 15) * 16 + 8;
  size_t away = 0;
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* p = at(i);
    away += std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b) > 60;
  }
  return static_cast<double>(away) / static_cast<double>(pixels);
}

class EveryScreen : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryScreen, ShowsSomethingAfterAFewSeconds) {
  testsupport::TempDir dir;
  const std::string shots = dir.path + "/shots";
  auto run = testsupport::Quorvel("--offscreen --fixed-dt 0.02 --frames 160 --scene " + GetParam() + " --data-dir " +
                                  dir.path + " --screenshot " + shots + " --screenshot-frames 150");
  // Comes before the status check, so that a machine without OpenGL skips the test whatever status
  // the run ended with.
  if (run.output.find("no usable OpenGL context") != std::string::npos) GTEST_SKIP() << "no OpenGL context here";
  ASSERT_EQ(run.status, 0) << run.output;
  platform::ImageRef shot = platform::ReadImageFile(shots + "/frame_150.png");
  ASSERT_TRUE(shot) << run.output;
  EXPECT_GT(ShareAwayFromCommonest(*shot), 0.02) << GetParam() << " shows nothing after 3 s";
}

// Test names may hold only letters, digits and underscores, so a scene called Gameplay2.0 is
// listed as Gameplay2_0.
INSTANTIATE_TEST_SUITE_P(BuildList, EveryScreen, ::testing::ValuesIn(BuildList()), [](const auto& info) {
  std::string name;
  for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

}  // namespace
