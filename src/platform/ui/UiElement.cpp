// Shared behaviour of user-interface elements: their rectangle, hit test, colour and fade.
#include "platform/ui/UiElement.h"

#include "platform/core/World.h"
#include "platform/ui/UiRect.h"

namespace platform {

UiRect* UiElement::GetRect() const { return object().GetComponent<UiRect>(); }

bool UiElement::Catches(Vec2 point) const {
  if (!raycastTarget) return false;
  const UiRect* r = GetRect();
  return r && r->ScreenRect().Contains(point);
}

void UiElement::Awake() {
  if (!GetRect()) object().AddComponent<UiRect>();
}

void UiGraphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  fadeFrom_ = fadeAlpha_;
  fadeTo_ = Clamp01(alpha);
  fadeElapsed_ = 0;
  fadeRealTime_ = ignoreTimeScale;
  fadeDuration_ = duration > 0 ? duration : 0;
  if (fadeDuration_ == 0) fadeAlpha_ = fadeTo_;
}

void UiGraphic::Update() {
  if (fadeDuration_ <= 0) return;
  const Time& t = world().time();
  fadeElapsed_ += fadeRealTime_ ? t.unscaledDeltaTime : t.deltaTime;
  // A little slack so that N frames adding up to the duration in floats end the fade.
  if (fadeElapsed_ >= fadeDuration_ - 1e-4f) {
    fadeAlpha_ = fadeTo_;
    fadeDuration_ = 0;
    return;
  }
  fadeAlpha_ = LerpUnclamped(fadeFrom_, fadeTo_, fadeElapsed_ / fadeDuration_);
}

Color UiGraphic::DrawColor() const {
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * fadeAlpha_};
}

}  // namespace platform
