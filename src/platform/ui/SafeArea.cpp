#include "platform/ui/SafeArea.h"

#include "platform/core/Registry.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiRect.h"

namespace platform {

void SafeArea::Awake() { Update(); }

void SafeArea::Update() {
  UiRect* rect = object().GetComponent<UiRect>();
  if (!rect) return;
  const Rect parent = rect->ParentScreenRect(), safe = Screen::SafeArea();  // window pixels, origin top left
  if (parent.width <= 0 || parent.height <= 0) return;
  // The safe area as fractions of the parent, y up; a parent already inside it is filled.
  auto across = [&](float x) { return Clamp01((x - parent.x) / parent.width); };
  auto up = [&](float y) { return Clamp01((parent.y + parent.height - y) / parent.height); };
  rect->SetAnchors(Vec2(across(safe.x), up(safe.y + safe.height)), Vec2(across(safe.x + safe.width), up(safe.y)));
  rect->SetAnchoredPosition(Vec2(0, 0));
  rect->SetSizeDelta(Vec2(0, 0));
}

void SafeArea::Describe(TypeBuilder<SafeArea>&) {}

}  // namespace platform
