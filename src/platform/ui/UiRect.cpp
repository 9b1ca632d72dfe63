// Anchored layout: each rectangle is worked out from its parent's, up to the canvas.
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include "platform/core/Registry.h"
#include "platform/core/World.h"

#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace platform {
namespace {

using Placement = UiRect::Placement;

// Where `object` lays its children out: its own rectangle's placement, a canvas's whole area, or
// for a plain object in between (which lays out nothing of its own) its parent's.
Placement PlaceObject(const SceneObject& object) {
  // The canvas is tested before the UiRect because Canvas::Awake makes sure a canvas object has
  // both. Its area starts at (0, 0) with no offset and a scale of 1, so local and canvas units
  // agree at the root.
  if (const Canvas* c = object.GetComponent<Canvas>()) return {Vec2(0, 0), c->Size(), Vec2(0, 0), Vec2(1, 1), c};
  if (const UiRect* r = object.GetComponent<UiRect>()) return r->Placed();
  if (const SceneObject* parent = object.Parent()) return PlaceObject(*parent);
  // With neither canvas nor rectangle up to the root, the window itself is the area and the canvas
  // stays null, which ScreenRect reads as one pixel per unit.
  Placement p;
  p.size = Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  return p;
}

// Maps two opposite corners and sorts them, since a negative scale swaps them; width and height
// thus never come out negative.
Rect InCanvas(const Placement& p) {
  Vec2 a = p.offset + p.scale * p.min;
  Vec2 b = p.offset + p.scale * (p.min + p.size);
  Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

// Asks the parent through PlaceObject, which calls Placed there in turn, so a stale chain is
// refreshed from the top down. The reference points at the kept copy, and a later recalculation
// overwrites it.
const Placement& UiRect::Placed() const {
  const SceneObject& self = object();
  const uint64_t pose = self.transform().Version(), components = world().ComponentsVersion();
  const int width = Screen::Width(), height = Screen::Height();
  if (placedValid_ && placedGeneration_ == layoutGeneration_ && placedPose_ == pose &&
      placedComponents_ == components && placedWidth_ == width && placedHeight_ == height)
    return placed_;

  if (const Canvas* c = self.GetComponent<Canvas>()) {
    placed_ = {Vec2(0, 0), c->Size(), Vec2(0, 0), Vec2(1, 1), c};
  } else {
    Placement p;
    if (const SceneObject* parent = self.Parent()) {
      p = PlaceObject(*parent);
    } else {
      p.size = Vec2(static_cast<float>(width), static_cast<float>(height));
    }
    // In a 1000 x 500 parent at (0, 0), anchors (0.5, 0), position (0, 300), size delta (600, 160)
    // and a centred pivot give lo = hi = (500, 0), pivotAt = (500, 300) and min = (200, 220).
    Vec2 lo = p.min + anchorMin * p.size;
    Vec2 hi = p.min + anchorMax * p.size;
    Vec2 size = hi - lo + sizeDelta;
    Vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
    Vec2 own(self.transform().LocalScale());
    placed_.min = pivotAt - size * pivot;
    placed_.size = size;
    // Scales about the pivot, then applies the parent's mapping. With pivotAt 500 and own scale 2
    // the offset is -500: 500 maps to itself, and 200 to -100.
    placed_.offset = p.offset + p.scale * (pivotAt - own * pivotAt);
    placed_.scale = p.scale * own;
    placed_.canvas = p.canvas;
  }
  placedGeneration_ = layoutGeneration_;
  placedPose_ = pose;
  placedComponents_ = components;
  placedWidth_ = width;
  placedHeight_ = height;
  placedValid_ = true;
  return placed_;
}

Rect UiRect::CanvasRect() const { return InCanvas(Placed()); }

Rect UiRect::ScreenRect() const {
  const Placement& p = Placed();
  Rect c = InCanvas(p);
  float k = p.canvas ? p.canvas->Scale() : 1.0f;
  float screenHeight = static_cast<float>(Screen::Height());
  // Flips y, as the window counts down from the top. At height 1000 and k = 2, a rectangle at y 50
  // and 100 high has its top at 1000 - 150 * 2 = 700.
  return {c.x * k, screenHeight - (c.y + c.height) * k, c.width * k, c.height * k};
}

Vec2 UiRect::Size() const { return Placed().size; }

Canvas* UiRect::GetCanvas() const { return object().GetComponentInParent<Canvas>(); }

float UiRect::CanvasScale() const {
  const Canvas* c = GetCanvas();
  return c ? c->Scale() : 1.0f;
}

void UiRect::Stretch(float inset) {
  SetAnchors(Vec2(0, 0), Vec2(1, 1));
  SetAnchoredPosition(Vec2(0, 0));
  // The anchors already span the parent, so the delta only shrinks: inset 10 in a parent 400 wide
  // gives 380, starting at 10 with a centred pivot.
  SetSizeDelta(Vec2(-2 * inset));
}

void UiRect::Place(Vec2 anchor, Vec2 position, Vec2 size) {
  // Equal anchors leave a region of zero size, so the size delta is the whole size. The pivot
  // keeps its value.
  SetAnchors(anchor, anchor);
  SetAnchoredPosition(position);
  SetSizeDelta(size);
}

// ---- canvas ---------------------------------------------------------------------------------

void Canvas::SetReferenceResolution(Vec2 r) { UiRect::SetLayoutField(referenceResolution, r); }
void Canvas::SetMatchWidthOrHeight(float m) { UiRect::SetLayoutField(matchWidthOrHeight, m); }
void Canvas::SetExpand(bool e) { UiRect::SetLayoutField(expand, e); }

float Canvas::Scale() const {
  const int width = Screen::Width(), height = Screen::Height();
  // Canvas setters raise this generation, so one comparison catches a changed reference
  // resolution, match or expand.
  const uint64_t generation = UiRect::LayoutGeneration();
  if (width != scaleWidth_ || height != scaleHeight_ || generation != scaleGeneration_) {
    scale_ = WorkOutScale();
    scaleWidth_ = width;
    scaleHeight_ = height;
    scaleGeneration_ = generation;
  }
  return scale_;
}

float Canvas::WorkOutScale() const {
  float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  // A scale of 1 keeps the logarithms and the division in Size away from zero.
  if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  // The smaller ratio lets the whole reference area fit: a 1000 x 3000 window over 500 x 1000
  // gives min(2, 3) = 2, a canvas of 500 x 1500.
  if (expand) return std::min(w / referenceResolution.x, h / referenceResolution.y);
  float t = Clamp01(matchWidthOrHeight);
  // Blending logarithms treats doubling and halving as equal and opposite: ratios 2 and 0.5 at t =
  // 0.5 give 1, where a plain average gives 1.25.
  float logScale = LerpUnclamped(std::log2(w / referenceResolution.x), std::log2(h / referenceResolution.y), t);
  return std::exp2(logScale);
}

Vec2 Canvas::Size() const {
  return Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / Scale();
}

void Canvas::Awake() {
  UiRect::LayoutChanged();
  // An existing UiRect keeps its fields; Placed ignores them anyway while the object has a canvas.
  if (!object().GetComponent<UiRect>()) object().AddComponent<UiRect>()->Stretch();
}

void UiRect::Describe(TypeBuilder<UiRect>& t) {
  QUORVEL_FIELDS(t, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
}

}  // namespace platform
