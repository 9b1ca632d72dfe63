#include "platform/video/Mp4Length.h"

namespace platform {
namespace {

uint64_t BigEndian(std::span<const uint8_t> bytes, size_t at, size_t size) {
  uint64_t value = 0;
  for (size_t i = 0; i < size; ++i) value = (value << 8) | bytes[at + i];
  return value;
}

}  // namespace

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
