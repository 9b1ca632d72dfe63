// The engine side of text drawing: opens the fonts module with the first string drawn, so runs
// that draw no text (headless ones) never map SDL_ttf, FreeType and HarfBuzz.
#include "platform/ui/TextRaster.h"

#include <list>
#include <tuple>
#include <unordered_map>

#include "platform/core/Module.h"
#include "platform/ui/FontsModule.h"

namespace platform {
namespace {

bool gHeadless = false;
int64_t gRasterCount = 0;

// Everything the pixels of a drawn string depend on.
struct RasterKey {
  std::string text;
  int pixelSize;
  bool bold;
  int wrapWidth;
  TextHAlign align;
  bool operator==(const RasterKey& o) const {
    return std::tie(text, pixelSize, bold, wrapWidth, align) ==
           std::tie(o.text, o.pixelSize, o.bold, o.wrapWidth, o.align);
  }
};

struct RasterKeyHash {
  size_t operator()(const RasterKey& k) const {
    // Covers the same five fields as operator==, and the two must stay in step. Each step is (h *
    // 1000003) ^ v, so the order of the fields counts as well as their values.
    size_t h = std::hash<std::string>()(k.text);
    for (size_t v : {static_cast<size_t>(k.pixelSize), static_cast<size_t>(k.bold), static_cast<size_t>(k.wrapWidth),
                     static_cast<size_t>(k.align)})
      h = h * 1000003u ^ v;
    return h;
  }
};

// The images drawn lately, most lately used first.
class KeptImages {
 public:
  ImageRef Find(const RasterKey& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    // splice moves the node without copying it and leaves its iterator valid, so index_ needs no
    // update.
    order_.splice(order_.begin(), order_, it->second);
    return it->second->second;
  }
  // Needs an image that isn't null and a key not yet present; Render ensures both by calling Find
  // first and testing the image. A second entry for one key would leave the older node in order_
  // with no index entry of its own.
  void Keep(RasterKey key, ImageRef image) {
    bytes_ += image->rgba.size();
    order_.emplace_front(std::move(key), std::move(image));
    // Reads the key back from the list, because `key` was moved from on the line above.
    index_[order_.front().first] = order_.begin();
    // Drops entries from the back until both limits hold: 15 MiB kept plus a new 3 MiB makes 18,
    // so old images go until 16 or less remain. The newest entry stays even if it alone exceeds
    // the byte limit.
    while (order_.size() > 1 && (order_.size() > TextRaster::kKeptImages || bytes_ > TextRaster::kKeptBytes)) {
      bytes_ -= order_.back().second->rgba.size();
      // Must come before pop_back, which destroys the key and the image being read here.
      index_.erase(order_.back().first);
      order_.pop_back();
    }
  }
  void Clear() {
    index_.clear();
    order_.clear();
    bytes_ = 0;
  }
  size_t Size() const { return order_.size(); }

 private:
  using Entry = std::pair<RasterKey, ImageRef>;
  std::list<Entry> order_;
  size_t bytes_ = 0;
  std::unordered_map<RasterKey, std::list<Entry>::iterator, RasterKeyHash> index_;
};

KeptImages& Kept() {
  static KeptImages kept;
  return kept;
}

const FontsModule* Fonts() {
  // Being static, the load is tried once per run, and a null result is kept as well.
  static const FontsModule* fonts = modules::Load<FontsModule>("fonts", "text is not drawn");
  return fonts;
}

}  // namespace

ImageRef TextRaster::Render(const std::string& utf8, int pixelSize, bool bold, int wrapWidth, TextHAlign align) {
  // These tests and the search for a kept image come before Fonts(), so a call they settle doesn't
  // load the module.
  if (utf8.empty() || pixelSize <= 0 || gHeadless) return nullptr;
  RasterKey key{utf8, pixelSize, bold, wrapWidth, align};
  if (ImageRef kept = Kept().Find(key)) return kept;
  const FontsModule* fonts = Fonts();
  if (!fonts) return nullptr;
  ImageRef image = fonts->render(utf8, pixelSize, bold, wrapWidth, align);
  ++gRasterCount;
  // A null image isn't kept, so the next call with this key asks the fonts module again.
  if (image) Kept().Keep(std::move(key), image);
  return image;
}

int64_t TextRaster::RasterCount() { return gRasterCount; }

size_t TextRaster::KeptImages() { return Kept().Size(); }

void TextRaster::SetHeadless(bool headless) { gHeadless = headless; }

bool TextRaster::Headless() { return gHeadless; }

void TextRaster::SetFontFiles(const std::string& regular, const std::string& bold) {
  if (const FontsModule* fonts = Fonts()) fonts->setFontFiles(regular, bold);
  // RasterKey doesn't name the font files, so without this Find would go on returning the old
  // glyphs.
  Kept().Clear();  // drawn with the fonts used before
}

}  // namespace platform
