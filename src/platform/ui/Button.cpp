// Buttons: click on release over the button.
#include "platform/ui/Button.h"

#include "platform/core/Registry.h"
#include "platform/ui/UiImage.h"

namespace platform {

// The scene file's bindings are the signal's first listener, connected before anyone else can.
Button::Button() {
  onClick.Connect([this] { CallBindings(onClickBindings, "Button '" + object().name + "'"); });
}

void Button::Awake() {
  Selectable::Awake();
  if (!targetGraphic && !object().GetComponent<UiImage>()) {
    object().AddComponent<UiImage>()->sprite = Sprites::Get("roundedRect");
  }
}

void Button::PointerUp(const Touch& touch, bool over) {
  bool wasPressed = IsPressed();
  Selectable::PointerUp(touch, over);
  if (wasPressed && over) Click();
}

void Button::Click() {
  if (!IsInteractable()) return;
  ++clicks_;
  onClick.Emit();
}

void Button::Describe(TypeBuilder<Button>& t) {
  DescribeSelectable(t);
  t.Field("onClick", &Button::onClickBindings);
  QUORVEL_OPERATIONS(t, Click);
}

}  // namespace platform
