// The simple spinner: turns its object about one or two of its own axes, named by letter in the
// scene, at a steady speed of scaled time.
#pragma once

#include <string>

#include "play/obstacles/PredictableMotion.h"

namespace game {

class RotateObject : public PredictableMotion {
 public:
  float rotationSpeed = 0;    // degrees per second, for both axes
  std::string rotationAxis;   // "X"/"x", "Y"/"y", "Z"/"z"; anything else: no turn
  std::string rotationAxis2;  // a second turn; the same letter twice doubles the speed

  void Update() override;

  static void Describe(platform::TypeBuilder<RotateObject>& t);
 protected:
  void ForecastRunning(float dt, Pose now, std::span<Pose> poses) const override;

 private:
  platform::SteadyTurn turn_, turn2_;
};

}  // namespace game
