// The table the fonts module (libquorvel_fonts.so: SDL_ttf, FreeType, HarfBuzz) hands the engine.
#pragma once

#include <string>

#include "platform/ui/TextRaster.h"

namespace platform {

struct FontsModule {
  ImageRef (*render)(const std::string& utf8, int pixelSize, bool bold, int wrapWidth, TextHAlign align);
  void (*setFontFiles)(const std::string& regular, const std::string& bold);
};

}  // namespace platform
