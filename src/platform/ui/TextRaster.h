// Turning strings into images with SDL_ttf. Needs no window: only the font library, in the fonts
// module (libquorvel_fonts.so), opened and started on first use. Fonts are opened once per face
// and pixel size and kept. Images drawn lately are kept too, keyed by everything the pixels
// depend on, so a label shown again (after a scene reload, say) costs no new drawing; the
// colour only tints the image and is no part of the key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/render/Image.h"

namespace platform {

enum class TextHAlign { Left, Center, Right };

class TextRaster {
 public:
  // White glyphs on transparent (the widget's colour tints them), lines broken at newlines
  // and, when wrapWidth > 0, wherever a line would grow wider than wrapWidth pixels.
  // Nothing (nullptr) for an empty string or when no font or no fonts module can be loaded
  // (logged once). The image may be shared with other labels and must not be changed.
  static ImageRef Render(const std::string& utf8, int pixelSize, bool bold, int wrapWidth, TextHAlign align);

  // A headless run shows no text: Render then gives nothing (as without fonts) and the fonts
  // module is never opened. Set once at start-up.
  static void SetHeadless(bool headless);
  static bool Headless();

  // How many strings were drawn by the font library so far (kept images not counted).
  static int64_t RasterCount();
  // At most this many images and bytes of pixels are kept; the least lately used goes first.
  static constexpr size_t kKeptImages = 128;
  static constexpr size_t kKeptBytes = size_t{16} << 20;
  static size_t KeptImages();

  // Font files to use instead of the defaults (the asset folder's fonts/, then the system's
  // DejaVu Sans). Empty keeps the default.
  static void SetFontFiles(const std::string& regular, const std::string& bold);
};

}  // namespace platform
