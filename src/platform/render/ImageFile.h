// Image files: PNG/JPEG textures read from the asset folder and PNG screenshots written out.
#pragma once

#include <string>

#include "platform/render/Image.h"

namespace platform {

// Reads an image file (any path); nullptr with an error logged when it cannot be read.
ImageRef ReadImageFile(const std::string& path);
// A texture under the asset root, loaded once and shared. Throws std::invalid_argument.
ImageRef LoadTexture(const std::string& assetPath);
// Writes RGBA pixels, rows top to bottom, as a PNG. False when the file cannot be written.
bool WritePng(const std::string& path, const Image& image);

}  // namespace platform
