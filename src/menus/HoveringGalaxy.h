// Keeps a menu decoration alive: it turns slowly about its own z axis and breathes in size
// around the scale it started with.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game {

class HoveringGalaxy : public platform::Component {
 public:
  float rotationSpeed = 10;      // degrees per second about the object's own z axis
  float scaleAmplitude = 0.05f;  // swing above and below the starting scale, on every axis
  float scaleFrequency = 2;      // radians per second of the breathing wave
  platform::Vec3 initialScale{1, 1, 1};

  void Start() override;
  void Update() override;

  static void Describe(platform::TypeBuilder<HoveringGalaxy>& t);
};

}  // namespace game
