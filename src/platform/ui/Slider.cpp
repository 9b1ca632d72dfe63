// Sliders: value rules, notification on change, dragging.
#include "platform/ui/Slider.h"

#include "platform/core/Registry.h"

#include <cmath>

#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace platform {

// The scene file's bindings are the signal's first listener, connected before anyone else can.
Slider::Slider() {
  // The lambda captures this, so the connection is tied to this one object. It passes the address
  // of the emitted value, which lets a bound operation that takes a number receive the slider's
  // value.
  onValueChanged.Connect(
      [this](float v) { CallBindings(onValueChangedBindings, "Slider '" + object().name + "'", &v); });
}

void Slider::Awake() {
  Selectable::Awake();
  // The value read from a scene file has not been through Constrain yet. This brings it within the
  // limits without telling listeners.
  Store(value_);
}

// Store skips the visuals when the value is unchanged, so they are set here once regardless.
void Slider::Start() { UpdateVisuals(); }

float Slider::Constrain(float v) const {
  // The limits may be given in either order. NaN and both infinities become the lower limit.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (!std::isfinite(v)) v = lo;
  v = Clamp(v, lo, hi);
  if (wholeNumbers) {
    // Limits of 0.5 and 3.7 allow 1 to 3, so 3.7 rounds to 4 and is clamped to 3.
    float first = std::ceil(lo), last = std::floor(hi);
    v = first <= last ? Clamp(std::round(v), first, last) : std::round(v);
  }
  return v;
}

bool Slider::Store(float v) {
  v = Constrain(v);
  // Comparing after Constrain means that pushing further past a limit counts as no change, so
  // SetValue stays silent.
  if (v == value_) return false;
  value_ = v;
  UpdateVisuals();
  return true;
}

void Slider::SetValueWithoutNotify(float v) { Store(v); }

void Slider::SetValue(float v) {
  if (!Store(v)) return;
  // Listeners get the stored value, not the number asked for.
  onValueChanged.Emit(value_);
}

float Slider::NormalizedValue() const {
  // Equal limits would divide by zero. Reversed limits work: 7.5 between 10 and 0 gives -2.5 / -10
  // = 0.25.
  if (maxValue == minValue) return 0;
  return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(LerpUnclamped(minValue, maxValue, Clamp01(t))); }

Rect Slider::Track() const {
  // The handle slides within its parent; failing that the fill fills its parent.
  for (const Handle<UiRect>& part : {handleRect, fillRect}) {
    if (!part) continue;
    if (SceneObject* parent = part->object().Parent()) {
      if (const UiRect* area = parent->GetComponent<UiRect>()) return area->ScreenRect();
    }
  }
  return GetRect() ? GetRect()->ScreenRect() : Rect{};
}

void Slider::SetFromPointer(float x) {
  Rect track = Track();
  // With a track at x 100 and 200 wide, a finger at 150 gives 0.25.
  if (track.width <= 0) return;
  SetNormalizedValue((x - track.x) / track.width);
}

void Slider::PointerDown(const Touch& touch) {
  Selectable::PointerDown(touch);
  if (!IsPressed()) return;
  dragOffset_ = 0;
  if (handleRect) {
    Rect h = handleRect->ScreenRect();
    if (h.Contains(touch.position)) {
      // A handle centred at 100 and grabbed at 104 keeps an offset of 4. PointerMove subtracts it,
      // so the handle does not jump to centre itself under the finger.
      dragOffset_ = touch.position.x - (h.x + h.width * 0.5f);
      return;  // grabbing the handle moves nothing until the finger does
    }
  }
  SetFromPointer(touch.position.x);
}

void Slider::PointerMove(const Touch& touch, bool over) {
  Selectable::PointerMove(touch, over);
  if (IsPressed() && IsInteractable() && touch.deltaPosition != Vec2(0, 0)) {
    SetFromPointer(touch.position.x - dragOffset_);
  }
}

void Slider::UpdateVisuals() {
  float t = NormalizedValue();
  if (UiRect* fill = fillRect.Get()) {
    // Only the horizontal anchors are the slider's to set; the vertical ones are written back as
    // they were.
    fill->SetAnchors(Vec2(0, fill->AnchorMin().y), Vec2(t, fill->AnchorMax().y));
  }
  if (UiRect* handle = handleRect.Get()) {
    handle->SetAnchors(Vec2(t, handle->AnchorMin().y), Vec2(t, handle->AnchorMax().y));
  }
}

void Slider::PrepareDraw() {
  Selectable::PrepareDraw();
  Store(value_);  // limits changed by code take effect quietly
  // Needed even when Store changes nothing: raising the maximum from 10 to 20 leaves a value of 5
  // alone but moves it from 0.5 to 0.25 along the track.
  UpdateVisuals();
}

UiGraphic* Slider::DefaultGraphic() const {
  if (handleRect) {
    if (UiGraphic* g = handleRect->object().GetComponent<UiImage>()) return g;
  }
  return Selectable::DefaultGraphic();
}

void Slider::Describe(TypeBuilder<Slider>& t) {
  DescribeSelectable(t);
  t.Field("value", &Slider::value_);
  QUORVEL_FIELDS(t, minValue, maxValue, wholeNumbers, fillRect, handleRect);
  t.Field("onValueChanged", &Slider::onValueChangedBindings);
  QUORVEL_OPERATIONS(t, SetValue);
}

}  // namespace platform
