// Text labels: rasterising on change and placing the block by its alignment.
#include "platform/ui/Text.h"

#include "platform/core/Registry.h"
#include "platform/core/World.h"

#include <array>
#include <cmath>

#include "platform/ui/StringTable.h"
#include "platform/ui/TextRaster.h"
#include "platform/ui/UiRect.h"

namespace platform {
namespace {

// The order must match the values of TextAnchor: Read turns a position here into the enum, and
// Write does the reverse.
constexpr std::array<const char*, 9> kAnchorNames = {"TopLeft", "Top",        "TopRight", "Left",       "Center",
                                                     "Right",   "BottomLeft", "Bottom",   "BottomRight"};

// The nine values run row by row, so BottomLeft, at 6, is column 0 and row 2.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 top, 1 middle, 2 bottom

}  // namespace

float Text::Scale() const {
  const UiRect* r = GetRect();
  return r ? r->CanvasScale() : 1.0f;
}

// Everything but the text itself, which is compared where it is rather than copied every frame.
Text::Key Text::CurrentKey() const {
  Key k;
  // Glyphs are drawn at their size on screen: a font size of 20 at scale 1.5 gives 30 pixels. A
  // change of canvas scale therefore causes a new render.
  k.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * Scale())));
  k.bold = bold;
  const UiRect* r = GetRect();
  // Zero stands for no wrapping, so a wrapping label with a very narrow rectangle is held to at
  // least 1.
  k.wrapWidth = wrap && r ? std::max(1, static_cast<int>(std::lround(r->ScreenRect().width))) : 0;
  k.align = Column(alignment);
  return k;
}

void Text::Awake() {
  UiGraphic::Awake();
  FollowLanguage();
}

void Text::Update() {
  UiGraphic::Update();
  FollowLanguage();
}

void Text::SetTextKey(std::string key) {
  textKey = std::move(key);
  // Generations start at 0 and count up, so -1 matches none and forces a fresh lookup of the new
  // key.
  languageGeneration_ = -1;
  // Without a table the key itself is shown.
  if (!Table()) text = textKey;
  FollowLanguage();
}

void Text::FollowLanguage() {
  if (textKey.empty()) return;
  StringTable* strings = Table();
  // Runs each frame but is cheap: the lookup happens only after the language or the key has
  // changed. It then overwrites text, so a label with a key does not keep text set by hand.
  if (!strings || strings->Generation() == languageGeneration_) return;
  text = strings->Lookup(textKey);
  languageGeneration_ = strings->Generation();
}

StringTable* Text::Table() {
  // Services join and never leave, so a count unchanged means the same answer.
  const size_t services = world().Services().size();
  // A string table added after this label was made changes the count and is picked up on the next
  // call.
  if (services != servicesSeen_) {
    table_ = Strings(world());
    servicesSeen_ = services;
  }
  return table_;
}

const ImageRef& Text::Rasterize() {
  Key k = CurrentKey();
  // The image is reused until the text or something that shapes it changes. Colour is not
  // compared, because Draw applies it to the quad. An empty result is remembered too and not tried
  // again each frame.
  if (haveRendered_ && rendered_.text == text && k.pixelSize == rendered_.pixelSize && k.bold == rendered_.bold &&
      k.wrapWidth == rendered_.wrapWidth && k.align == rendered_.align)
    return image_;
  k.text = text;
  image_ = TextRaster::Render(k.text, k.pixelSize, k.bold, k.wrapWidth, static_cast<TextHAlign>(k.align));
  rendered_ = std::move(k);
  haveRendered_ = true;
  ++renders_;
  return image_;
}

Vec2 Text::PreferredSize() {
  const ImageRef& img = Rasterize();
  if (!img) return {0, 0};
  // Image pixels are divided by the scale to give canvas units: 300 pixels at scale 1.5 is 200.
  return Vec2(static_cast<float>(img->width), static_cast<float>(img->height)) / Scale();
}

void Text::Draw(UiDrawContext& ctx) {
  if (TextRaster::Headless()) return;  // no image would come: skip working out its key
  Color c = DrawColor();
  if (c.a <= 0 || !GetRect()) return;
  const ImageRef& img = Rasterize();
  if (!img) return;
  Rect r = GetRect()->ScreenRect();
  float w = static_cast<float>(img->width), h = static_cast<float>(img->height);
  // The column counts halves of the spare width: an 80 pixel image in a 200 pixel rectangle starts
  // 0, 60 or 120 pixels in. An image wider than the rectangle makes the spare width negative, so
  // centred text sticks out equally on both sides.
  float x = r.x + (r.width - w) * 0.5f * static_cast<float>(Column(alignment));
  float y = r.y + (r.height - h) * 0.5f * static_cast<float>(Row(alignment));
  Quad2D q;
  // Whole pixels keep the glyphs sharp.
  q.rect = {std::round(x), std::round(y), w, h};
  q.color = c;
  q.image = img;
  q.layer = Layer2D::Canvas;
  q.depth = ctx.depth;
  ctx.list.Add(q);
}

void Codec<TextAnchor>::Read(TextAnchor& v, const Json& j, LoadContext& ctx) {
  if (j.is_string()) {
    for (size_t i = 0; i < kAnchorNames.size(); ++i) {
      // Names must match exactly, case included. Anything else, or a value that is not a string,
      // ends at Fail below.
      if (j.get<std::string>() == kAnchorNames[i]) {
        v = static_cast<TextAnchor>(i);
        return;
      }
    }
  }
  ctx.Fail("expected an alignment: TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom or BottomRight");
}

Json Codec<TextAnchor>::Write(const TextAnchor& v, SaveContext&) { return kAnchorNames[static_cast<size_t>(v)]; }

void Text::Describe(TypeBuilder<Text>& t) {
  QUORVEL_FIELDS(t, text, textKey, fontSize, color, alignment, bold, wrap, raycastTarget);
}

}  // namespace platform
