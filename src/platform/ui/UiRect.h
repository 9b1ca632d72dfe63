// The rectangle of a user-interface object, laid out against its parent's rectangle:
// anchors pick a region of the parent (0..1 of its width and height; equal anchors pin a
// point, differing anchors stretch), size delta is added to that region's size, and the
// pivot (0..1 of this rectangle) sits at the anchored position measured from the anchors'
// reference point. Units are canvas units; x grows to the right and y grows upwards, so
// anchors (0, 0) are the bottom-left corner and a positive y position moves a widget up.
// The object's local scale (x, y) scales the rectangle and its children about the pivot,
// so widgets can pulse; the rest of the 3D transform plays no part.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Draw2D.h"

namespace platform {

class Canvas;

class UiRect final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  // In window pixels, origin top left, as drawn and hit-tested this frame.
  Rect ScreenRect() const;
  // In canvas units from the canvas's bottom-left corner, y up (x, y: the bottom-left corner).
  Rect CanvasRect() const;
  // Own width and height in canvas units, before any scaling.
  Vec2 Size() const;

  // The canvas this rectangle lays out in (nearest at or above), or nullptr.
  Canvas* GetCanvas() const;
  // Window pixels per canvas unit (1 without a canvas).
  float CanvasScale() const;

  // Fills the parent, inset by `inset` canvas units on every side.
  void Stretch(float inset = 0);
  // Pins the pivot-centred rectangle of `size` at `position` from the anchor point.
  void Place(Vec2 anchor, Vec2 position, Vec2 size);

  static void Describe(TypeBuilder<UiRect>& t);
};

}  // namespace platform
