// A motion that moves its own object on a clock of its own, frame by frame in scaled time. It
// can also tell where its object will be over the next frames without moving it: the autopilot
// plans its way past moving obstacles with that.
#pragma once

#include <span>

#include "platform/core/Component.h"

namespace game {

struct Pose {
  platform::Vec3 position;
  platform::Quat rotation;
};

class PredictableMotion : public platform::Component {
 public:
  // poses[i] gets the object's world pose after i + 1 more frames of `dt` seconds each. A motion
  // that is switched off, or has not started yet, holds its object where it is.
  void Forecast(float dt, std::span<Pose> poses) const;

 protected:
  // Forecast of a motion that runs: `now` is the object's present pose.
  virtual void ForecastRunning(float dt, Pose now, std::span<Pose> poses) const = 0;
};

}  // namespace game
