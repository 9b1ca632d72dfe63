/*
 * Turns an object a little each frame about one of its own axes. Start either sets canRotate at
 * once or hands that to the DelayRotation routine, and Update turns nothing until the flag is set.
 * ForecastRunning builds its own step from the same speed and axis, so forecasting leaves turn_
 * and the object alone.
 */
#include "play/obstacles/RotationScript.h"

#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace game {

void RotationScript::Start() {
  if (enableStartDelay) {
    StartRoutine(DelayRotation());
  } else {
    canRotate = true;
  }
}

platform::Routine RotationScript::DelayRotation() {
  co_await platform::WaitSeconds{startDelay};
  canRotate = true;
}

void RotationScript::Update() {
  if (canRotate) RotateObject();
}

platform::Vec3 RotationScript::Axis() const {
  if (rotationAxis == RotationAxis::X) return platform::kRight;
  if (rotationAxis == RotationAxis::Z) return platform::kForward;
  return platform::kUp;
}

void RotationScript::RotateObject() {
  // As Transform::Rotate about an own axis does, with the turn kept from frame to frame.
  platform::Transform& t = transform();
  // Multiplying on the right turns about the object's own axis; on the left it would be the
  // parent's. At 50 degrees per second, a 0.02 s frame adds 1 degree.
  t.SetLocalRotation(t.LocalRotation() * turn_.Of(rotationSpeed * world().DeltaTime(), Axis()));
}

// A spinner still waiting for its start delay is forecast to keep waiting.
void RotationScript::ForecastRunning(float dt, Pose now, std::span<Pose> poses) const {
  platform::Quat step = canRotate ? platform::AngleAxis(rotationSpeed * dt, Axis()) : platform::Identity();
  // The first pose already lies one step ahead: at 50 degrees per second and dt 0.1 the poses
  // stand at 5, 10, 15 degrees from now.
  for (Pose& pose : poses) {
    now.rotation = glm::normalize(now.rotation * step);
    pose = now;
  }
}

void RotationScript::Describe(platform::TypeBuilder<RotationScript>& t) {
  QUORVEL_FIELDS(t, rotationAxis, rotationSpeed, startDelay, enableStartDelay, canRotate);
  QUORVEL_OPERATIONS(t, RotateObject);
}

}  // namespace game

namespace platform {

void Codec<game::RotationAxis>::Read(game::RotationAxis& v, const Json& j, LoadContext& ctx) {
  if (j.is_number_integer()) {
    v = static_cast<game::RotationAxis>(j.get<int>());
    return;
  }
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (s == "X" || s == "x") return void(v = game::RotationAxis::X);
    if (s == "Y" || s == "y") return void(v = game::RotationAxis::Y);
    if (s == "Z" || s == "z") return void(v = game::RotationAxis::Z);
  }
  // On this path v keeps the value it had.
  ctx.Fail("expected a rotation axis \"X\", \"Y\", \"Z\" or its number 0, 1, 2");
}

Json Codec<game::RotationAxis>::Write(const game::RotationAxis& v, SaveContext&) {
  switch (v) {
    case game::RotationAxis::X: return "X";
    case game::RotationAxis::Y: return "Y";
    case game::RotationAxis::Z: return "Z";
  }
  // Reached by numbers Read accepted unchecked, so a 7 is saved as 7 again.
  return static_cast<int>(v);
}

}  // namespace platform
