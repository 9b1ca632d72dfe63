// The length a clip's file states, read as the browser build reads it: from the movie header.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/video/Mp4Length.h"

using namespace platform;

namespace {

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A movie header box of the given version with the given time scale and duration.
std::vector<uint8_t> MovieHeader(uint8_t version, uint32_t scale, uint64_t duration) {
  std::vector<uint8_t> box = {0, 0, 0, 0, 'm', 'v', 'h', 'd', version, 0, 0, 0};
  const size_t times = version == 1 ? 16 : 8;
  box.insert(box.end(), times, 0);
  for (int shift = 24; shift >= 0; shift -= 8) box.push_back(static_cast<uint8_t>(scale >> shift));
  for (int shift = version == 1 ? 56 : 24; shift >= 0; shift -= 8)
    box.push_back(static_cast<uint8_t>(duration >> shift));
  return box;
}

TEST(Mp4Length, TheShippedSplashStatesItsThreeSeconds) {
  const std::vector<uint8_t> bytes = FileBytes(std::string(QUORVEL_SOURCE_ASSETS) + "/video/splash.mp4");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(Mp4StatedLength(bytes).has_value());
  EXPECT_NEAR(*Mp4StatedLength(bytes), 3.0, 1e-6);
}

TEST(Mp4Length, BothHeaderVersionsAndBrokenOnes) {
  EXPECT_DOUBLE_EQ(*Mp4StatedLength(MovieHeader(0, 1000, 2500)), 2.5);
  // Version 1: a 64-bit duration beyond what 32 bits hold.
  EXPECT_DOUBLE_EQ(*Mp4StatedLength(MovieHeader(1, 90000, 90000ull * 60000)), 60000.0);
  EXPECT_FALSE(Mp4StatedLength(MovieHeader(0, 0, 2500)));  // no time scale
  EXPECT_FALSE(Mp4StatedLength(MovieHeader(0, 1000, 0)));  // no length
  std::vector<uint8_t> cut = MovieHeader(1, 1000, 2500);
  cut.resize(cut.size() - 1);  // the file ends inside the header
  EXPECT_FALSE(Mp4StatedLength(cut));
  EXPECT_FALSE(Mp4StatedLength(std::vector<uint8_t>{'f', 't', 'y', 'p', 'm', 'v', 'h'}));
  EXPECT_FALSE(Mp4StatedLength(std::vector<uint8_t>{}));
}

}  // namespace
