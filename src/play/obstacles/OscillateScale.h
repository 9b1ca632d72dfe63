// Pulses an object's size along an axis with the same eased swings as the other oscillators;
// silent, and not held by the start line, so it runs from the scene start.
#pragma once

#include "platform/core/Component.h"

namespace game {

class OscillateScale : public platform::Component {
 public:
  platform::Vec3 scaleAxis{1, 1, 1};  // normalised: (1, 1, 1) grows each component by 1/sqrt(3)
  float scaleFactor = 2;
  float duration = 2;
  bool useRandomDelay = false;
  float maxRandomDelay = 1;

  platform::Vec3 startScale{1, 1, 1};
  float timeElapsed = 0;
  bool isReversing = false;
  float randomDelay = 0;

  static float EaseInOut(float t);

  void Start() override;
  void Update() override;

  static void Describe(platform::TypeBuilder<OscillateScale>& t);
};

}  // namespace game
