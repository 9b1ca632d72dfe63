// A text label. The string is drawn with the font library into an image at the canvas's
// pixel size, so it is crisp at any window size, and drawn again only when the text, size,
// weight or wrapping width changes (a colour change or a fade needs no new image).
// fontSize is in canvas units. With wrap, lines break at the rectangle's width; either way
// the block sits in the rectangle as the alignment says and may spill out of it.
// With a textKey the label shows that key's text from the World's string table, in the
// player's language, and follows a change of language; `text` then holds what is shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Registry.h"
#include "platform/render/Image.h"
#include "platform/ui/UiElement.h"

namespace platform {

class StringTable;

enum class TextAnchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text : public UiGraphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  std::string textKey;
  float fontSize = 48;
  TextAnchor alignment = TextAnchor::Center;
  bool bold = false;
  bool wrap = true;

  void SetText(std::string value) { text = std::move(value); }
  // Shows this key's text from now on (the key itself when the World has no string table).
  void SetTextKey(std::string key);

  // Brings the image up to date now (drawing does this too); the image or nullptr when empty.
  const ImageRef& Rasterize();
  const ImageRef& RenderedImage() const { return image_; }
  // How many times the image was drawn anew.
  int RenderCount() const { return renders_; }
  // The rendered block's size in canvas units.
  Vec2 PreferredSize();

  void Draw(UiDrawContext& ctx) override;
  void Awake() override;
  void Update() override;

  static void Describe(TypeBuilder<Text>& t);
 private:
  struct Key {
    std::string text;
    int pixelSize = 0;
    bool bold = false;
    int wrapWidth = 0;
    int align = 0;
  };
  Key CurrentKey() const;
  void FollowLanguage();
  // The world's string table, looked for again only when a service has joined since.
  StringTable* Table();
  float Scale() const;

  ImageRef image_;
  Key rendered_;
  bool haveRendered_ = false;
  int renders_ = 0;
  int languageGeneration_ = -1;  // of the string table when `text` was last looked up
  StringTable* table_ = nullptr;
  size_t servicesSeen_ = SIZE_MAX;  // the world's count of services when table_ was looked for
};

// "TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft", "Bottom", "BottomRight".
template <>
struct Codec<TextAnchor> {
  static constexpr const char* kind = "alignment";
  static void Read(TextAnchor& v, const Json& j, LoadContext& ctx);
  static Json Write(const TextAnchor& v, SaveContext&);
};

}  // namespace platform
