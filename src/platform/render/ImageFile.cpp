/*
 * Moves pixels between image files and the RGBA8 Image type through stb. LoadTexture resolves a
 * path under the asset root and shares one Image per full path from a cache kept for the whole
 * run, while ReadImageFile does the decoding and caches nothing. LoadTexture reports failure by
 * throwing, ReadImageFile by logging and returning null, WritePng by returning false.
 */
#include "platform/render/ImageFile.h"

#include <cstring>
#include <map>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Template.h"

// Our own copies of the stb routines stay private to this file so another module that also
// builds stb cannot clash with them at link time.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace platform {

ImageRef ReadImageFile(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb convert to four channels whatever the file holds, so the buffer is w * h
  // * 4 bytes, just what Resize allocates.
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    log::Error(Str("image '", path, "' cannot be read: ", stbi_failure_reason()));
    return nullptr;
  }
  auto image = std::make_shared<Image>();
  image->Resize(w, h);
  std::memcpy(image->rgba.data(), pixels, image->rgba.size());
  stbi_image_free(pixels);
  return image;
}

ImageRef LoadTexture(const std::string& assetPath) {
  static std::map<std::string, ImageRef> cache;
  std::string full = Templates::AssetRoot() + "/" + assetPath;
  // The lookup can come before the path check because a refused or unreadable path throws before
  // it is stored.
  if (auto it = cache.find(full); it != cache.end()) return it->second;
  if (assetPath.find("..") != std::string::npos || assetPath.starts_with("/")) {
    throw std::invalid_argument(assetPath + ": a texture path must stay inside the asset folder");
  }
  ImageRef image = ReadImageFile(full);
  if (!image) throw std::invalid_argument(assetPath + ": texture cannot be read");
  cache[full] = image;
  return image;
}

bool WritePng(const std::string& path, const Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    return false;
  }
  // The last argument is the row stride in bytes: rows are packed without padding.
  return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) != 0;
}

}  // namespace platform
