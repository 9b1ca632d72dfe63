// A horizontal slider: a value between minValue and maxValue (whole numbers only, if asked),
// shown by a fill rectangle stretched from the left up to the value and a handle placed at
// it (both optional; the slider moves their horizontal anchors). Pressing the track sets the
// value at the finger; dragging, also from the handle, follows it.
// Listeners hear of a value only when it really changes, whether by touch or by SetValue;
// SetValueWithoutNotify changes it silently (to show a stored setting, say).
#pragma once

#include <vector>

#include "platform/core/Signal.h"
#include "platform/ui/MethodBinding.h"
#include "platform/ui/Selectable.h"

namespace platform {

class UiRect;

class Slider : public Selectable {
 public:
  Slider();

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Handle<UiRect> fillRect;
  Handle<UiRect> handleRect;
  // The scene file's bindings hear first, then the listeners connected in code.
  Signal<float> onValueChanged;
  std::vector<MethodBinding> onValueChangedBindings;  // "onValueChanged" in scene files

  float Value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0 at minValue, 1 at maxValue.
  float NormalizedValue() const;
  void SetNormalizedValue(float t);

  void PointerDown(const Touch& touch) override;
  void PointerMove(const Touch& touch, bool over) override;
  void PrepareDraw() override;
  void Awake() override;
  void Start() override;

  static void Describe(TypeBuilder<Slider>& t);
 protected:
  UiGraphic* DefaultGraphic() const override;

 private:
  friend void RegisterUiTypes();
  float Constrain(float v) const;
  bool Store(float v);  // true when the value changed
  Rect Track() const;
  void SetFromPointer(float x);
  void UpdateVisuals();

  float value_ = 0;
  float dragOffset_ = 0;
};

}  // namespace platform
