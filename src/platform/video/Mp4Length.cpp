#include "platform/video/Mp4Length.h"

#include <fstream>
#include <vector>

namespace platform {
namespace {

uint64_t BigEndian(std::span<const uint8_t> bytes, size_t at, size_t size) {
  uint64_t value = 0;
  for (size_t i = 0; i < size; ++i) value = (value << 8) | bytes[at + i];
  return value;
}

// A movie box holds tables of every picture; ours is a few kilobytes, an hour of video a few
// megabytes. A larger one is not read into memory.
constexpr uint64_t kLargestMovieBox = 64ull << 20;

}  // namespace

std::optional<double> Mp4FileStatedLength(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  const uint64_t fileSize = static_cast<uint64_t>(std::streamoff(in.tellg()));
  uint64_t at = 0;
  while (at + 8 <= fileSize) {
    uint8_t head[16];
    in.seekg(static_cast<std::streamoff>(at));
    if (!in.read(reinterpret_cast<char*>(head), 8)) return std::nullopt;
    uint64_t size = BigEndian(head, 0, 4);
    uint64_t headSize = 8;
    if (size == 1) {  // a 64-bit size follows the type
      if (!in.read(reinterpret_cast<char*>(head + 8), 8)) return std::nullopt;
      size = BigEndian(head, 8, 8);
      headSize = 16;
    } else if (size == 0) {  // the box runs to the end of the file
      size = fileSize - at;
    }
    if (size < headSize || size > fileSize - at) return std::nullopt;
    if (head[4] == 'm' && head[5] == 'o' && head[6] == 'o' && head[7] == 'v') {
      if (size > kLargestMovieBox) return std::nullopt;
      // Read with the box's own header, where the search for the movie header starts.
      std::vector<uint8_t> box(static_cast<size_t>(size));
      in.seekg(static_cast<std::streamoff>(at));
      if (!in.read(reinterpret_cast<char*>(box.data()), static_cast<std::streamsize>(box.size()))) return std::nullopt;
      return Mp4StatedLength(box);
    }
    at += size;
  }
  return std::nullopt;
}

std::optional<double> Mp4StatedLength(std::span<const uint8_t> bytes) {
  // The header sits inside the "moov" box, wherever that is; its tag is found by its name.
  for (size_t at = 4; at + 4 <= bytes.size(); ++at) {
    if (bytes[at] != 'm' || bytes[at + 1] != 'v' || bytes[at + 2] != 'h' || bytes[at + 3] != 'd') continue;
    const size_t body = at + 4;
    if (body >= bytes.size()) return std::nullopt;
    // Version 1 holds 64-bit creation and change times and duration; version 0, 32-bit ones.
    const size_t wide = bytes[body] == 1 ? 8 : 4;
    const size_t scaleAt = body + 4 + 2 * wide;
    if (scaleAt + 4 + wide > bytes.size()) return std::nullopt;
    const double scale = static_cast<double>(BigEndian(bytes, scaleAt, 4));
    const double duration = static_cast<double>(BigEndian(bytes, scaleAt + 4, wide));
    if (scale <= 0 || duration <= 0) return std::nullopt;
    return duration / scale;
  }
  return std::nullopt;
}

}  // namespace platform
