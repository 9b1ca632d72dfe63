// A sprite drawn in a rectangle, tinted by a colour. Sprites with a border are drawn in nine
// pieces (corners keep their size, scaled by borderScale); others stretch to the rectangle,
// or keep their shape centred in it with preserveAspect. fillAmount below 1 shows only the
// left part of the sprite (progress bars). Named "Image" in scene files.
#pragma once

#include "platform/ui/Sprite.h"
#include "platform/ui/UiElement.h"

namespace platform {

class UiImage : public UiGraphic {
 public:
  SpriteRef sprite;  // none: a solid rectangle of the colour
  bool preserveAspect = false;
  float borderScale = 1;
  float fillAmount = 1;

  void Draw(UiDrawContext& ctx) override;

  static void Describe(TypeBuilder<UiImage>& t);
};

}  // namespace platform
