// Spins an object steadily about one of its own axes, optionally only after a start delay. The
// delay is a routine begun at start-up that runs on while the start line holds the spinner off,
// so a spinner released late starts at once.
#pragma once

#include "platform/core/Registry.h"
#include "play/obstacles/PredictableMotion.h"

namespace game {

enum class RotationAxis { X = 0, Y = 1, Z = 2 };

class RotationScript : public PredictableMotion {
 public:
  RotationAxis rotationAxis = RotationAxis::Y;  // a value outside X, Y, Z counts as Y
  float rotationSpeed = 50;                     // degrees per second
  float startDelay = 1;
  bool enableStartDelay = false;
  bool canRotate = false;

  void Start() override;
  void Update() override;

  platform::Routine DelayRotation();
  void RotateObject();

  static void Describe(platform::TypeBuilder<RotationScript>& t);
 protected:
  void ForecastRunning(float dt, Pose now, std::span<Pose> poses) const override;

 private:
  platform::Vec3 Axis() const;
  platform::SteadyTurn turn_;
};

}  // namespace game

namespace platform {
// "X", "Y", "Z" (either case) or the numbers 0, 1, 2; other numbers are kept and spin about Y.
template <>
struct Codec<game::RotationAxis> {
  static constexpr const char* kind = "axis";
  static void Read(game::RotationAxis& v, const Json& j, LoadContext& ctx);
  static Json Write(const game::RotationAxis& v, SaveContext&);
};
}  // namespace platform
