// Two easing helpers: a quartic ease-out of a number, and a two-key ease-out curve.
#pragma once

#include "play/obstacles/ShapeCurve.h"

namespace game {

class Interpolations {
 public:
  // start + distance * (1 - t^4) with t = elapsed / duration - 1, held at start + distance once
  // elapsed passes duration (earlier than 0 it is not held). Needs a positive duration.
  static float EaseOutQuart(float start, float distance, float elapsedTime, float duration);
  // Leaves (timeStart, valueStart) at twice the average slope and arrives flat at
  // (timeEnd, valueEnd): valueStart + (valueEnd - valueStart) * (2s - s^2) in between.
  static ShapeCurve EaseOutCurve(float timeStart, float valueStart, float timeEnd, float valueEnd);
};

}  // namespace game
