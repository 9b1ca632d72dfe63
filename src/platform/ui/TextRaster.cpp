// The engine side of text drawing: opens the fonts module with the first string drawn, so runs
// that draw no text (headless ones) never map SDL_ttf, FreeType and HarfBuzz.
#include "platform/ui/TextRaster.h"

#include "platform/core/Module.h"
#include "platform/ui/FontsModule.h"

namespace platform {
namespace {

bool gHeadless = false;

const FontsModule* Fonts() {
  static const FontsModule* fonts = modules::Load<FontsModule>("fonts", "text is not drawn");
  return fonts;
}

}  // namespace

ImageRef TextRaster::Render(const std::string& utf8, int pixelSize, bool bold, int wrapWidth, TextHAlign align) {
  if (utf8.empty() || pixelSize <= 0 || gHeadless) return nullptr;
  const FontsModule* fonts = Fonts();
  return fonts ? fonts->render(utf8, pixelSize, bold, wrapWidth, align) : nullptr;
}

void TextRaster::SetHeadless(bool headless) { gHeadless = headless; }

void TextRaster::SetFontFiles(const std::string& regular, const std::string& bold) {
  if (const FontsModule* fonts = Fonts()) fonts->setFontFiles(regular, bold);
}

}  // namespace platform
