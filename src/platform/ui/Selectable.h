// The base of widgets that take touches (buttons, sliders). A touch landing on any of the
// widget's raycast-target graphics, or on its own rectangle, reaches it; it looks pressed
// while held, highlighted under a mouse pointer, and dimmed while not interactable (when it
// also ignores touches, though it still keeps them from reaching what lies beneath).
// The look is a tint over its target graphic (by default the Image on its object).
#pragma once

#include "platform/core/Handle.h"
#include "platform/core/Registry.h"
#include "platform/input/InputEvent.h"
#include "platform/ui/UiElement.h"

namespace platform {

class Selectable : public UiElement {
 public:
  bool interactable = true;
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  Handle<UiGraphic> targetGraphic;

  void SetInteractable(bool on);
  // Interactable, enabled and active.
  bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
  bool IsPressed() const { return pressFinger_ >= 0; }
  bool IsHovered() const { return hovered_; }
  int PressFinger() const { return pressFinger_; }
  Color CurrentTint() const;

  // Touches, from the pointer router. `over`: the touch is over this widget right now.
  virtual void PointerDown(const Touch& touch);
  virtual void PointerMove(const Touch& touch, bool over);
  virtual void PointerUp(const Touch& touch, bool over);
  virtual void PointerCancel();
  void SetHovered(bool on) { hovered_ = on; }

  // Its own rectangle takes touches, whatever raycastTarget says.
  bool Catches(Vec2 point) const override;
  void PrepareDraw() override;
  void Awake() override;
  void OnDisable() override;

 protected:
  // The graphic to tint when none was named: the object's Image.
  virtual UiGraphic* DefaultGraphic() const;
  bool pointerOver_ = false;

 private:
  int pressFinger_ = -1;
  bool hovered_ = false;
};

// The fields and operations every selectable widget has, for its type's description.
template <typename T>
void DescribeSelectable(TypeBuilder<T>& t) {
  QUORVEL_FIELDS(t, interactable, normalColor, highlightedColor, pressedColor, disabledColor, targetGraphic);
  t.Method("SetInteractable", static_cast<void (T::*)(bool)>(&T::SetInteractable));
}

}  // namespace platform
