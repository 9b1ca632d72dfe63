// The rectangle of a user-interface object, laid out against its parent's rectangle:
// anchors pick a region of the parent (0..1 of its width and height; equal anchors pin a
// point, differing anchors stretch), size delta is added to that region's size, and the
// pivot (0..1 of this rectangle) sits at the anchored position measured from the anchors'
// reference point. Units are canvas units; x grows to the right and y grows upwards, so
// anchors (0, 0) are the bottom-left corner and a positive y position moves a widget up.
// The object's local scale (x, y) scales the rectangle and its children about the pivot,
// so widgets can pulse; the rest of the 3D transform plays no part. Directly under a canvas
// that fits its design frame in the window, a rectangle lays out in that frame, or with bleed
// against the whole window (see Canvas).
//
// The fields change through setters only, so a rectangle keeps its layout worked out and works
// it out again only after a change of a rectangle or canvas, a move of its object or a parent,
// a component added or removed, or a new window size or safe area.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Draw2D.h"

namespace platform {

class Canvas;

class UiRect final : public Component {
 public:
  UiRect() { LayoutChanged(); }

  Vec2 AnchorMin() const { return anchorMin; }
  void SetAnchorMin(Vec2 v) { SetLayoutField(anchorMin, v); }
  Vec2 AnchorMax() const { return anchorMax; }
  void SetAnchorMax(Vec2 v) { SetLayoutField(anchorMax, v); }
  // Both anchors at once.
  void SetAnchors(Vec2 min, Vec2 max) {
    SetAnchorMin(min);
    SetAnchorMax(max);
  }
  Vec2 Pivot() const { return pivot; }
  void SetPivot(Vec2 v) { SetLayoutField(pivot, v); }
  Vec2 AnchoredPosition() const { return anchoredPosition; }
  void SetAnchoredPosition(Vec2 v) { SetLayoutField(anchoredPosition, v); }
  Vec2 SizeDelta() const { return sizeDelta; }
  void SetSizeDelta(Vec2 v) { SetLayoutField(sizeDelta, v); }
  bool Bleed() const { return bleed; }
  void SetBleed(bool b) { SetLayoutField(bleed, b); }

  // In window pixels, origin top left, as drawn and hit-tested this frame.
  Rect ScreenRect() const;
  // In canvas units from the canvas's bottom-left corner, y up (x, y: the bottom-left corner).
  Rect CanvasRect() const;
  // What this rectangle's anchors are fractions of, in window pixels, origin top left.
  Rect ParentScreenRect() const;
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

  void Awake() override { LayoutChanged(); }

  // Tells every rectangle its layout may be stale; called by every setter here and on canvases.
  static void LayoutChanged() { ++layoutGeneration_; }
  static uint64_t LayoutGeneration() { return layoutGeneration_; }

  static void Describe(TypeBuilder<UiRect>& t);

  // A rectangle in its parent's frame, and how that frame maps into canvas units.
  struct Placement {
    Vec2 min{0, 0};
    Vec2 size{0, 0};
    Vec2 offset{0, 0};  // canvas = offset + scale * local
    Vec2 scale{1, 1};
    const Canvas* canvas = nullptr;
  };
  // This rectangle's placement, worked out again only when something it depends on changed.
  const Placement& Placed() const;

  // Sets a field placements depend on (this rectangle's or a canvas's); a change has every
  // placement worked out again.
  template <typename F>
  static void SetLayoutField(F& field, const F& value) {
    if (field == value) return;
    field = value;
    LayoutChanged();
  }

 private:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  bool bleed = false;

  inline static uint64_t layoutGeneration_ = 0;
  mutable Placement placed_;
  mutable uint64_t placedGeneration_ = 0, placedPose_ = 0, placedComponents_ = 0, placedScreen_ = 0;
  mutable bool placedValid_ = false;
};

}  // namespace platform
