// Keeps the camera behind and above the ship, easing after it so turns and jumps read well.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game {

class ChaseCamera : public platform::Component {
 public:
  platform::Handle<platform::SceneObject> target;
  platform::Vec3 offset{0, 2.6f, -5.5f};
  platform::Vec3 lookAhead{0, 0.6f, 5.0f};
  float followSharpness = 6;  // per second; higher follows more tightly
  float sideFollow = 0.6f;    // how much of the ship's sideways moves the camera copies
  float fallSlack = 1.0f;     // how far above its usual height the camera may trail a ship that drops

  void Start() override;
  void LateUpdate() override;
  void OnOriginShifted(platform::Vec3 offset) override { steady_ += offset; }
  // Shakes the view about where it would be, in real time, fading out over `seconds`.
  void Shake(float seconds, float strength);
  bool Shaking() const { return shakeLeft_ > 0; }

  static void Describe(platform::TypeBuilder<ChaseCamera>& t);
 private:
  platform::Vec3 Desired(float side) const;
  platform::Vec3 ShakeOffset(float realDt);
  platform::Vec3 steady_{0, 0, 0};  // where the camera is without the shake
  float shakeLeft_ = 0, shakeLength_ = 0, shakeStrength_ = 0, shakeClock_ = 0;
};

}  // namespace game
