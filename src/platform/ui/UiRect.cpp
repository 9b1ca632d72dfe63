// Anchored layout: each rectangle is worked out from its parent's, up to the canvas.
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include "platform/core/Registry.h"

#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace platform {
namespace {

// A rectangle in its parent's frame, and how that frame maps into canvas units.
struct Placement {
  Vec2 min{0, 0};
  Vec2 size{0, 0};
  Vec2 offset{0, 0};  // canvas = offset + scale * local
  Vec2 scale{1, 1};
  const Canvas* canvas = nullptr;
};

Placement PlaceObject(const SceneObject& object) {
  if (const Canvas* c = object.GetComponent<Canvas>()) return {Vec2(0, 0), c->Size(), Vec2(0, 0), Vec2(1, 1), c};
  Placement p;
  if (const SceneObject* parent = object.Parent()) {
    p = PlaceObject(*parent);
  } else {
    p.size = Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  }
  const UiRect* r = object.GetComponent<UiRect>();
  if (!r) return p;  // a plain object in between lays out nothing of its own

  Vec2 lo = p.min + r->anchorMin * p.size;
  Vec2 hi = p.min + r->anchorMax * p.size;
  Vec2 size = hi - lo + r->sizeDelta;
  Vec2 pivotAt = lo + (hi - lo) * r->pivot + r->anchoredPosition;
  Vec2 own(object.transform().LocalScale());
  Placement out;
  out.min = pivotAt - size * r->pivot;
  out.size = size;
  out.offset = p.offset + p.scale * (pivotAt - own * pivotAt);
  out.scale = p.scale * own;
  out.canvas = p.canvas;
  return out;
}

Rect InCanvas(const Placement& p) {
  Vec2 a = p.offset + p.scale * p.min;
  Vec2 b = p.offset + p.scale * (p.min + p.size);
  Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

Rect UiRect::CanvasRect() const { return InCanvas(PlaceObject(object())); }

Rect UiRect::ScreenRect() const {
  Placement p = PlaceObject(object());
  Rect c = InCanvas(p);
  float k = p.canvas ? p.canvas->Scale() : 1.0f;
  float screenHeight = static_cast<float>(Screen::Height());
  return {c.x * k, screenHeight - (c.y + c.height) * k, c.width * k, c.height * k};
}

Vec2 UiRect::Size() const { return PlaceObject(object()).size; }

Canvas* UiRect::GetCanvas() const { return object().GetComponentInParent<Canvas>(); }

float UiRect::CanvasScale() const {
  const Canvas* c = GetCanvas();
  return c ? c->Scale() : 1.0f;
}

void UiRect::Stretch(float inset) {
  anchorMin = Vec2(0, 0);
  anchorMax = Vec2(1, 1);
  anchoredPosition = Vec2(0, 0);
  sizeDelta = Vec2(-2 * inset);
}

void UiRect::Place(Vec2 anchor, Vec2 position, Vec2 size) {
  anchorMin = anchorMax = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

// ---- canvas ---------------------------------------------------------------------------------

float Canvas::Scale() const {
  float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  if (expand) return std::min(w / referenceResolution.x, h / referenceResolution.y);
  float t = Clamp01(matchWidthOrHeight);
  float logScale = LerpUnclamped(std::log2(w / referenceResolution.x), std::log2(h / referenceResolution.y), t);
  return std::exp2(logScale);
}

Vec2 Canvas::Size() const {
  return Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / Scale();
}

void Canvas::Awake() {
  if (!object().GetComponent<UiRect>()) object().AddComponent<UiRect>()->Stretch();
}

void UiRect::Describe(TypeBuilder<UiRect>& t) {
  QUORVEL_FIELDS(t, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
}

}  // namespace platform
