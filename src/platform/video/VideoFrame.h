// One decoded picture of a clip, ready for a renderer to upload and show full screen.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct VideoFrame {
  int width = 0;
  int height = 0;
  // width * height * 4 bytes, RGBA, rows from the top of the picture down, no padding.
  std::vector<uint8_t> rgba;
  // Changes with every new picture (also across plays of the same player), so a renderer can
  // skip the upload when nothing changed.
  uint64_t version = 0;
  // Where the picture sits in the clip, in seconds from its start.
  double time = 0;
};

}  // namespace platform
