// The fonts module: SDL_ttf behind a small cache of open fonts.
#include "platform/ui/FontsModule.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Template.h"

namespace platform {
namespace {

// Turns UTF-8 text into a white RGBA image cropped to its inked columns. Render asks the one
// shared FontLibrary for a font by weight and pixel size; the library starts SDL_ttf on first use,
// finds a file and keeps the font open for later calls. SetFontFiles changes the preferred files
// and drops the open fonts, so the next Render opens them afresh. Fonts stay owned by the library,
// and a later Font or SetFiles call may close them, so a returned pointer must not be kept.
class FontLibrary {
 public:
  static FontLibrary& Get() {
    static FontLibrary library;
    return library;
  }
  ~FontLibrary() {
    // Fonts must be closed while SDL_ttf is still running, hence before TTF_Quit.
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    if (started_) TTF_Quit();
  }

  TTF_Font* Font(bool bold, int pixelSize) {
    if (!Start()) return nullptr;
    auto key = std::make_pair(bold, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // Sizes follow the window; do not let a long session of resizes pile fonts up.
    if (fonts_.size() >= 48) {
      for (auto& [k, f] : fonts_) TTF_CloseFont(f);
      fonts_.clear();
    }
    std::string path = FindFile(bold);
    if (path.empty()) {
      // Reported once, but the search is repeated on each call, so a file that turns up later is
      // still found.
      if (!reportedMissing_)
        log::Error("Text: no font file found (looked in the assets' fonts/ and the system's DejaVu)");
      reportedMissing_ = true;
      return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
      log::Error(Str("Text: cannot open font ", path, ": ", TTF_GetError()));
      return nullptr;
    }
    fonts_[key] = font;
    return font;
  }

  void SetFiles(const std::string& regular, const std::string& bold) {
    regular_ = regular;
    bold_ = bold;
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
    // New files deserve a new report if none of the candidates exists.
    reportedMissing_ = false;
  }

 private:
  bool Start() {
    if (started_) return true;
    // A failed start is remembered, so it is neither retried nor logged again for each text.
    if (failed_) return false;
    if (TTF_Init() != 0) {
      log::Error(Str("Text: the font library did not start: ", TTF_GetError()));
      failed_ = true;
      return false;
    }
    started_ = true;
    return true;
  }

  std::string FindFile(bool bold) const {
    const std::string& chosen = bold ? bold_ : regular_;
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::vector<std::string> candidates;
    // Order is preference: the chosen file, the assets' copy, then the system's. A chosen file
    // that does not exist falls through to the next.
    if (!chosen.empty()) candidates.push_back(chosen);
    if (!Templates::AssetRoot().empty()) candidates.push_back(Templates::AssetRoot() + "/fonts/" + file);
    candidates.push_back(std::string("/usr/share/fonts/truetype/dejavu/") + file);
    std::error_code ec;
    for (const std::string& c : candidates) {
      // The error_code overload makes an unreadable path count as absent instead of throwing.
      if (std::filesystem::is_regular_file(c, ec)) return c;
    }
    return {};
  }

  std::map<std::pair<bool, int>, TTF_Font*> fonts_;
  std::string regular_, bold_;
  bool started_ = false;
  bool failed_ = false;
  bool reportedMissing_ = false;
};

ImageRef Render(const std::string& utf8, int pixelSize, bool bold, int wrapWidth, TextHAlign align) {
  if (utf8.empty() || pixelSize <= 0) return nullptr;
  TTF_Font* font = FontLibrary::Get().Font(bold, std::min(pixelSize, 1024));
  if (!font) return nullptr;
  // Alignment is state of the shared font, so it is set before each drawing; otherwise the
  // previous text's alignment would carry over.
  TTF_SetFontWrappedAlign(font, align == TextHAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                : align == TextHAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                              : TTF_WRAPPED_ALIGN_RIGHT);
  // Glyph coverage ends up in alpha over plain white. A wrap width of 0, also used for negative
  // values, breaks lines only at newlines.
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), SDL_Color{255, 255, 255, 255},
                                                       static_cast<Uint32>(std::max(wrapWidth, 0)));
  if (!glyphs) {
    log::Warning(Str("Text: cannot draw \"", utf8.substr(0, 40), "\": ", TTF_GetError()));
    return nullptr;
  }
  // RGBA32 fixes the byte order as R, G, B, A on any machine, which the alpha test at x * 4 + 3
  // relies on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(glyphs);
  if (!rgba) {
    log::Warning(Str("Text: cannot convert glyphs: ", SDL_GetError()));
    return nullptr;
  }
  // Wrapped surfaces come out as wide as the wrapping width; keep only the columns with ink so
  // the block's size is its own (lines keep their alignment relative to each other).
  SDL_LockSurface(rgba);
  const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
  // Starts as an empty range, so last stays below first when no pixel has ink.
  int first = rgba->w, last = -1;
  for (int y = 0; y < rgba->h; ++y) {
    const uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      if (row[x * 4 + 3] == 0) continue;
      first = std::min(first, x);
      last = std::max(last, x);
    }
  }
  // Text without ink, such as spaces, keeps its full width instead of giving a negative one.
  if (last < first) first = 0, last = rgba->w - 1;
  auto image = std::make_shared<Image>();
  // Ink in columns 100 to 199 of a 300 wide surface gives an image 100 wide; the height is not
  // cropped.
  image->Resize(last - first + 1, rgba->h);
  const size_t rowBytes = static_cast<size_t>(image->width) * 4;
  for (int y = 0; y < rgba->h; ++y) {
    // Copied row by row because the surface's pitch may include padding, while the image's rows
    // are packed.
    std::memcpy(&image->rgba[static_cast<size_t>(y) * rowBytes],
                pixels + static_cast<ptrdiff_t>(y) * rgba->pitch + first * 4, rowBytes);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

void SetFontFiles(const std::string& regular, const std::string& bold) { FontLibrary::Get().SetFiles(regular, bold); }

}  // namespace
}  // namespace platform

extern "C" const void* quorvel_fonts_module() {
  // Static, so the returned pointer outlives the call. The entries must follow the field order of
  // FontsModule.
  static const platform::FontsModule table = {platform::Render, platform::SetFontFiles};
  return &table;
}
