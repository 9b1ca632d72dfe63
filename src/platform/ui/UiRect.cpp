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

// Where `object` lays its children out: its own rectangle's placement, a canvas's frame (its whole
// area for a child that bleeds), or for a plain object in between (which lays out nothing of its
// own) its parent's.
Placement PlaceObject(const SceneObject& object, bool bleed) {
  // The canvas test comes before the rectangle test because a canvas object has a UiRect too,
  // whose Placed() covers the whole canvas; taken first, it would hide the fitted frame from
  // children that don't bleed.
  if (const Canvas* c = object.GetComponent<Canvas>()) {
    if (bleed) return {Vec2(0, 0), c->Size(), Vec2(0, 0), Vec2(1, 1), c};
    const Rect frame = c->Frame();
    return {Vec2(frame.x, frame.y), Vec2(frame.width, frame.height), Vec2(0, 0), Vec2(1, 1), c};
  }
  if (const UiRect* r = object.GetComponent<UiRect>()) return r->Placed();
  if (const SceneObject* parent = object.Parent()) return PlaceObject(*parent, bleed);
  // With neither canvas nor rectangle up to the root, one unit is one window pixel and the canvas
  // stays null, which ToScreen reads as scale 1.
  Placement p;
  p.size = Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  return p;
}

// Taking min and max of the mapped corners keeps width and height from going negative when a
// negative scale mirrors the rectangle: min 10, size 20, scale -1, offset 0 gives x -30, width 20.
Rect InCanvas(const Placement& p) {
  Vec2 a = p.offset + p.scale * p.min;
  Vec2 b = p.offset + p.scale * (p.min + p.size);
  Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

// The kept placement holds while four counters stand still. The layout generation is shared, so a
// changed field on one rectangle makes them all stale. The reference is to a member that the next
// recalculation overwrites.
const Placement& UiRect::Placed() const {
  const SceneObject& self = object();
  const uint64_t pose = self.transform().Version(), components = world().ComponentsVersion();
  const uint64_t screen = Screen::Version();
  if (placedValid_ && placedGeneration_ == layoutGeneration_ && placedPose_ == pose &&
      placedComponents_ == components && placedScreen_ == screen)
    return placed_;

  if (const Canvas* c = self.GetComponent<Canvas>()) {
    placed_ = {Vec2(0, 0), c->Size(), Vec2(0, 0), Vec2(1, 1), c};
  } else {
    Placement p;
    if (const SceneObject* parent = self.Parent()) {
      p = PlaceObject(*parent, bleed);
    } else {
      p.size = Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    }
    // Example in x: a parent from 0 to 1000, anchors 0 and 1, size delta -40 and pivot 0.5 give
    // size 960, pivot at 500 and min 20.
    Vec2 lo = p.min + anchorMin * p.size;
    Vec2 hi = p.min + anchorMax * p.size;
    Vec2 size = hi - lo + sizeDelta;
    Vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
    Vec2 own(self.transform().LocalScale());
    placed_.min = pivotAt - size * pivot;
    placed_.size = size;
    // The offset keeps the pivot where it was while everything else scales about it. With pivot
    // 500, own scale 2 and an unscaled parent, offset is -500, so 20..980 becomes -460..1460,
    // still centred on 500.
    placed_.offset = p.offset + p.scale * (pivotAt - own * pivotAt);
    placed_.scale = p.scale * own;
    placed_.canvas = p.canvas;
  }
  placedGeneration_ = layoutGeneration_;
  placedPose_ = pose;
  placedComponents_ = components;
  placedScreen_ = screen;
  placedValid_ = true;
  return placed_;
}

Rect UiRect::CanvasRect() const { return InCanvas(Placed()); }

// Flips y, so the top edge comes from y plus height: at scale 2 in a window 1080 high, y 100 and
// height 50 put the top at 780.
static Rect ToScreen(const Placement& p) {
  Rect c = InCanvas(p);
  float k = p.canvas ? p.canvas->Scale() : 1.0f;
  float screenHeight = static_cast<float>(Screen::Height());
  return {c.x * k, screenHeight - (c.y + c.height) * k, c.width * k, c.height * k};
}

Rect UiRect::ScreenRect() const { return ToScreen(Placed()); }

Rect UiRect::ParentScreenRect() const {
  const SceneObject* parent = object().Parent();
  if (!parent || object().GetComponent<Canvas>()) {
    return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  }
  return ToScreen(PlaceObject(*parent, bleed));
}

Vec2 UiRect::Size() const { return Placed().size; }

Canvas* UiRect::GetCanvas() const { return object().GetComponentInParent<Canvas>(); }

float UiRect::CanvasScale() const {
  const Canvas* c = GetCanvas();
  return c ? c->Scale() : 1.0f;
}

// With the default centred pivot, half of the size delta comes off each side: inset 20 in a width
// of 1000 leaves 20..980.
void UiRect::Stretch(float inset) {
  SetAnchors(Vec2(0, 0), Vec2(1, 1));
  SetAnchoredPosition(Vec2(0, 0));
  SetSizeDelta(Vec2(-2 * inset));
}

void UiRect::Place(Vec2 anchor, Vec2 position, Vec2 size) {
  SetAnchors(anchor, anchor);
  SetAnchoredPosition(position);
  SetSizeDelta(size);
}

// ---- canvas ---------------------------------------------------------------------------------

void Canvas::SetReferenceResolution(Vec2 r) { UiRect::SetLayoutField(referenceResolution, r); }
void Canvas::SetMatchWidthOrHeight(float m) { UiRect::SetLayoutField(matchWidthOrHeight, m); }
void Canvas::SetFit(bool f) { UiRect::SetLayoutField(fit, f); }

float Canvas::Scale() const {
  const uint64_t screen = Screen::Version(), generation = UiRect::LayoutGeneration();
  if (screen != scaleScreen_ || generation != scaleGeneration_) {
    scale_ = WorkOutScale();
    scaleScreen_ = screen;
    scaleGeneration_ = generation;
  }
  return scale_;
}

float Canvas::WorkOutScale() const {
  float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  // Scale 1 keeps the logarithms below and the division in Size() away from zero.
  if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  if (fit) {
    const Rect safe = Screen::SafeArea();
    if (safe.width > 0 && safe.height > 0) w = safe.width, h = safe.height;
    // The smaller ratio lets the whole reference area fit; the other axis gets room to spare.
    return std::min(w / referenceResolution.x, h / referenceResolution.y);
  }
  float t = Clamp01(matchWidthOrHeight);
  // Blending logarithms treats doubling and halving as equal steps: ratios 2 and 0.5 at t 0.5 give
  // 1, where a plain average would give 1.25.
  float logScale = LerpUnclamped(std::log2(w / referenceResolution.x), std::log2(h / referenceResolution.y), t);
  return std::exp2(logScale);
}

Vec2 Canvas::Size() const {
  return Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / Scale();
}

Rect Canvas::Frame() const {
  const Vec2 size = Size();
  if (!fit) return {0, 0, size.x, size.y};
  const float k = Scale();
  Rect safe = Screen::SafeArea();
  if (safe.width <= 0 || safe.height <= 0) safe = {0, 0, size.x * k, size.y * k};
  // The safe area in canvas units, y up; the frame takes its height and the reference width.
  const float left = safe.x / k, bottom = size.y - (safe.y + safe.height) / k;
  // A reference of 1000 x 1000 in a 2000 x 1000 safe area has scale 1, so the frame is 1000 wide
  // and starts 500 in from the left.
  const float width = std::min(referenceResolution.x, safe.width / k);
  return {left + (safe.width / k - width) * 0.5f, bottom, width, safe.height / k};
}

void Canvas::Awake() {
  UiRect::LayoutChanged();
  if (!object().GetComponent<UiRect>()) object().AddComponent<UiRect>()->Stretch();
}

void UiRect::Describe(TypeBuilder<UiRect>& t) {
  QUORVEL_FIELDS(t, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, bleed);
}

}  // namespace platform
