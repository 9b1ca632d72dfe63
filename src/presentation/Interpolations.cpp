/*
 * Computes one ease-out directly as a number and expresses the other as curve keys.
 */
#include "presentation/Interpolations.h"

namespace game {

float Interpolations::EaseOutQuart(float start, float distance, float elapsedTime, float duration) {
  // At half the duration t is -0.5, giving start + 0.9375 * distance.
  const float t = elapsedTime > duration ? 0.0f : elapsedTime / duration - 1;
  return start - (t * t * t * t - 1) * distance;
}

ShapeCurve Interpolations::EaseOutCurve(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  // From (0, 0) to (2, 10) the leaving slope is 10; the two times must differ.
  const float leave = (valueEnd - valueStart) / ((timeEnd - timeStart) * 0.5f);
  return ShapeCurve{{{timeStart, valueStart, 0, leave}, {timeEnd, valueEnd, 0, 0}}};
}

}  // namespace game
