// Turning strings into images with SDL_ttf. Needs no window: only the font library, in the fonts
// module (libquorvel_fonts.so), opened and started on first use. Fonts are opened once per face
// and pixel size and kept.
#pragma once

#include <string>

#include "platform/render/Image.h"

namespace platform {

enum class TextHAlign { Left, Center, Right };

class TextRaster {
 public:
  // White glyphs on transparent (the widget's colour tints them), lines broken at newlines
  // and, when wrapWidth > 0, wherever a line would grow wider than wrapWidth pixels.
  // Nothing (nullptr) for an empty string or when no font or no fonts module can be loaded
  // (logged once).
  static ImageRef Render(const std::string& utf8, int pixelSize, bool bold, int wrapWidth, TextHAlign align);

  // A headless run shows no text: Render then gives nothing (as without fonts) and the fonts
  // module is never opened. Set once at start-up.
  static void SetHeadless(bool headless);

  // Font files to use instead of the defaults (the asset folder's fonts/, then the system's
  // DejaVu Sans). Empty keeps the default.
  static void SetFontFiles(const std::string& regular, const std::string& bold);
};

}  // namespace platform
