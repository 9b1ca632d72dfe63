// Pixels on the CPU side (RGBA8, rows top to bottom). Renderers upload an image once and again
// whenever its version changes; everything 2D (sprites, text, video frames) is an Image.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  uint64_t version = 0;  // bump after changing the pixels
  bool HasPixels() const {
    return width > 0 && height > 0 && rgba.size() >= static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  }
  void Resize(int w, int h) {
    width = w;
    height = h;
    rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    ++version;
  }
};
using ImageRef = std::shared_ptr<Image>;

}  // namespace platform
