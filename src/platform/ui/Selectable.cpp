// Press, hover and disabled looks shared by every selectable widget.
#include "platform/ui/Selectable.h"

#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace platform {

void Selectable::Awake() { UiElement::Awake(); }

void Selectable::SetInteractable(bool on) {
  interactable = on;
  // Drops a press in progress, so a finger lifted after the widget is switched on again finds
  // IsPressed false and does not click.
  if (!on) PointerCancel();
}

bool Selectable::Catches(Vec2 point) const {
  const UiRect* r = GetRect();
  return r && r->ScreenRect().Contains(point);
}

UiGraphic* Selectable::DefaultGraphic() const { return object().GetComponent<UiImage>(); }

// The first match wins: disabled hides everything else, and a held press whose finger has slid off
// falls through to the highlighted or normal colour.
Color Selectable::CurrentTint() const {
  if (!IsInteractable()) return disabledColor;
  if (IsPressed() && pointerOver_) return pressedColor;
  if (hovered_) return highlightedColor;
  return normalColor;
}

void Selectable::PrepareDraw() {
  UiGraphic* g = targetGraphic ? targetGraphic.Get() : DefaultGraphic();
  if (g) g->SetTint(CurrentTint());
}

void Selectable::PointerDown(const Touch& touch) {
  if (!IsInteractable()) return;
  pressFinger_ = touch.fingerId;
  pointerOver_ = true;
}

void Selectable::PointerMove(const Touch&, bool over) { pointerOver_ = over; }

// Forgets the finger, so an override that needs to know whether the widget was pressed must ask
// before calling this, as Button::PointerUp does.
void Selectable::PointerUp(const Touch&, bool) {
  pressFinger_ = -1;
  pointerOver_ = false;
}

void Selectable::PointerCancel() {
  pressFinger_ = -1;
  pointerOver_ = false;
}

void Selectable::OnDisable() {
  PointerCancel();
  hovered_ = false;
}

}  // namespace platform
