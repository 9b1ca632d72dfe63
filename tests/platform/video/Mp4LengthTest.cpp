// The length a clip's file states, read as the browser build reads it: from the movie header.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

// A top-level box: a 32-bit size, or 1 and a 64-bit size after the type.
std::vector<uint8_t> Box(const char* type, const std::vector<uint8_t>& body, bool wide = false) {
  const size_t head = wide ? 16 : 8;
  const uint64_t size = body.size() + head;
  std::vector<uint8_t> box(head + body.size(), 0);
  auto put = [&box](size_t at, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) box[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * (bytes - 1 - i)));
  };
  put(0, wide ? 1 : size, 4);
  for (size_t i = 0; i < 4; ++i) box[4 + i] = static_cast<uint8_t>(type[i]);
  if (wide) put(8, size, 8);
  std::copy(body.begin(), body.end(), box.begin() + static_cast<std::ptrdiff_t>(head));
  return box;
}

std::vector<uint8_t> Joined(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// From a file, the movie box is found among the top-level boxes wherever it is; the pictures
// before it are skipped, not read.
TEST(Mp4Length, FromAFileWhereverTheMovieBoxSits) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "quorvel-mp4-length-test.mp4";
  const std::vector<uint8_t> moov = Box("moov", MovieHeader(0, 600, 1500));
  const std::vector<uint8_t> pictures(100000, 0x6d);  // "mmmm...": no tag may be found in there
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    std::optional<double> seconds;
  } cases[] = {
      {"header first", Joined({Box("ftyp", {'i', 's', 'o', 'm'}), moov, Box("mdat", pictures)}), 2.5},
      {"header last, after a 64-bit box", Joined({Box("ftyp", {}), Box("mdat", pictures, true), moov}), 2.5},
      {"cut inside the pictures before the header", Joined({Box("mdat", pictures), moov}), std::nullopt},
      {"no movie box", Joined({Box("ftyp", {}), Box("mdat", pictures)}), std::nullopt},
      {"a box larger than the file", Joined({Box("ftyp", {}), {0xff, 0xff, 0xff, 0xff, 'f', 'r', 'e', 'e'}}),
       std::nullopt},
      {"empty", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = c.bytes;
    if (std::string(c.what).starts_with("cut")) bytes.resize(bytes.size() - moov.size() - 50);
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    EXPECT_EQ(Mp4FileStatedLength(file.string()), c.seconds) << c.what;
  }
  std::filesystem::remove(file);
  EXPECT_FALSE(Mp4FileStatedLength(file.string())) << "a missing file";
  EXPECT_NEAR(*Mp4FileStatedLength(std::string(QUORVEL_SOURCE_ASSETS) + "/video/splash.mp4"), 3.0, 1e-6);
}

}  // namespace
