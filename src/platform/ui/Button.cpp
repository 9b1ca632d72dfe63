// Buttons: click on release over the button.
#include "platform/ui/Button.h"

#include "platform/core/Registry.h"
#include "platform/ui/UiImage.h"

namespace platform {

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
  const std::string from = "Button '" + object().name + "'";
  // Copies: a listener may change the button (or the lists) while we go through them.
  std::vector<MethodBinding> bindings = onClickBindings;
  for (const MethodBinding& b : bindings) CallBinding(b, from);
  onClick.Emit();
}

void Button::Describe(TypeBuilder<Button>& t) {
  DescribeSelectable(t);
  t.Field("onClick", &Button::onClickBindings);
  QUORVEL_OPERATIONS(t, Click);
}

}  // namespace platform
