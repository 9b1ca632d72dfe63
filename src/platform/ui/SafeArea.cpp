/*
 * Stretches the UiRect on the same object over the screen's safe area, on Awake and again each
 * Update, doing nothing without a rect or window size.
 */
#include "platform/ui/SafeArea.h"

#include "platform/core/Registry.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiRect.h"

namespace platform {

void SafeArea::Awake() { Update(); }

void SafeArea::Update() {
  UiRect* rect = object().GetComponent<UiRect>();
  const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  if (!rect || w <= 0 || h <= 0) return;
  const Rect safe = Screen::SafeArea();  // window pixels, origin top left
  // Anchors count upwards, pixels downwards: with h 2000, safe.y 100 and safe.height 1800, they
  // run from 0.05 to 0.95.
  rect->SetAnchors(Vec2(safe.x / w, 1 - (safe.y + safe.height) / h), Vec2((safe.x + safe.width) / w, 1 - safe.y / h));
  rect->SetAnchoredPosition(Vec2(0, 0));
  rect->SetSizeDelta(Vec2(0, 0));
}

void SafeArea::Describe(TypeBuilder<SafeArea>&) {}

}  // namespace platform
