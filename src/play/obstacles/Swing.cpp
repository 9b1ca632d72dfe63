/*
 * Stateless helpers for motion that swings out and back. The caller keeps the clock and direction,
 * which Tick advances through its references. The displacements of this frame and the last go to
 * PassesMiddle.
 */
#include "play/obstacles/Swing.h"

#include <cmath>

#include "platform/tween/Ease.h"

namespace game::swing {

float CubicEaseInOut(float t) { return platform::EaseValue(platform::Ease::InOutCubic, t); }

float Progress(float elapsed, float duration) {
  float half = duration / 2;
  return half > 0 ? elapsed / half : 1.0f;
}

std::optional<Moment> Tick(float& timeElapsed, bool& isReversing, float delay, float duration, float dt) {
  if (timeElapsed < delay) {
    timeElapsed += dt;
    return std::nullopt;
  }
  float e = CubicEaseInOut(Progress(timeElapsed - delay, duration));
  // With delay 1, duration 4 and timeElapsed 1.5, progress is 0.25 and e is 0.0625; on the way
  // back the fraction is 0.9375.
  Moment now{isReversing ? 1 - e : e, isReversing};
  timeElapsed += dt;
  if (timeElapsed >= duration / 2 + delay) {
    timeElapsed = delay;
    isReversing = !isReversing;
  }
  return now;
}

bool PassesMiddle(float amplitude, bool isReversing, float value, float previous) {
  float half = amplitude / 2;
  bool upward = (amplitude >= 0) != isReversing;
  // One strict comparison makes landing exactly on the middle count once: for amplitude 10, going
  // 4 to 5 passes, 5 to 6 does not.
  return upward ? (value >= half && previous < half) : (value <= half && previous > half);
}

platform::Vec3 UnitOrZero(platform::Vec3 axis) {
  float length = glm::length(axis);
  return length < 0.00001f ? platform::Vec3(0) : axis / length;
}

platform::Quat TurnedBy(platform::Quat start, platform::Vec3 axis, float degrees) {
  platform::Vec3 unit = UnitOrZero(axis);
  return unit == platform::Vec3(0) ? start : start * platform::AngleAxis(degrees, unit);
}

void PlayOnce(platform::AudioSource* source, const platform::ClipRef& clip) {
  if (source && clip) source->PlayOneShot(clip);
}

}  // namespace game::swing
