/*
 * Answers for motions at rest and passes running ones to the subclass.
 */
#include "play/obstacles/PredictableMotion.h"

#include <algorithm>

#include "platform/core/Transform.h"

namespace game {

void PredictableMotion::Forecast(float dt, std::span<Pose> poses) const {
  Pose now{transform().Position(), transform().Rotation()};
  // Subclasses take their rest pose in Start, so it cannot be used earlier.
  if (!enabled() || !HasStarted()) {
    std::fill(poses.begin(), poses.end(), now);
    return;
  }
  ForecastRunning(dt, now, poses);
}

}  // namespace game
