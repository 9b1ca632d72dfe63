#include "presentation/Interpolations.h"

#include "platform/tween/Ease.h"

namespace game {

float Interpolations::EaseOutQuart(float start, float distance, float elapsedTime, float duration) {
  const float progress = elapsedTime > duration ? 1.0f : elapsedTime / duration;
  if (duration > 0 && progress >= 0) return start + distance * platform::EaseValue(platform::Ease::OutQuart, progress);
  // Before its start the curve is not held, as the shared curves are: it runs on backwards.
  const float t = progress - 1;
  return start - (t * t * t * t - 1) * distance;
}

ShapeCurve Interpolations::EaseOutCurve(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  // From (0, 0) to (2, 10) the leaving slope is 10; the two times must differ.
  const float leave = (valueEnd - valueStart) / ((timeEnd - timeStart) * 0.5f);
  return ShapeCurve{{{timeStart, valueStart, 0, leave}, {timeEnd, valueEnd, 0, 0}}};
}

}  // namespace game
