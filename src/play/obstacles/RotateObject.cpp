/*
 * Spins an object about up to two of its own axes at one shared speed, and forecasts the same spin
 * by repeating one frame's turn on a copy of the pose.
 */
#include "play/obstacles/RotateObject.h"

#include <optional>
#include "platform/core/Registry.h"

#include "platform/core/World.h"

namespace game {
namespace {

// Takes one letter in either case; an empty or longer text gives no axis, and the callers then
// leave that turn out.
std::optional<platform::Vec3> AxisOfLetter(const std::string& letter) {
  if (letter.size() != 1) return std::nullopt;
  switch (letter[0]) {
    case 'X':
    case 'x': return platform::kRight;
    case 'Y':
    case 'y': return platform::kUp;
    case 'Z':
    case 'z': return platform::kForward;
    default: return std::nullopt;
  }
}

}  // namespace

void RotateObject::Update() {
  const float degrees = rotationSpeed * world().DeltaTime();
  // As Transform::Rotate about an own axis does, with the turn kept from frame to frame.
  platform::Transform& t = transform();
  if (auto axis = AxisOfLetter(rotationAxis)) t.SetLocalRotation(t.LocalRotation() * turn_.Of(degrees, *axis));
  if (auto axis = AxisOfLetter(rotationAxis2)) t.SetLocalRotation(t.LocalRotation() * turn2_.Of(degrees, *axis));
}

// Multiplying on the right also holds for the world rotation while the parent keeps still. With
// one axis, a speed of 90 and a dt of 0.02, each step is 1.8 degrees, so poses[2] is turned by
// 5.4. The position stays as it is.
void RotateObject::ForecastRunning(float dt, Pose now, std::span<Pose> poses) const {
  // A turn about an own axis comes after the present rotation.
  platform::Quat step = platform::Identity();
  if (auto axis = AxisOfLetter(rotationAxis)) step = step * platform::AngleAxis(rotationSpeed * dt, *axis);
  if (auto axis = AxisOfLetter(rotationAxis2)) step = step * platform::AngleAxis(rotationSpeed * dt, *axis);
  for (Pose& pose : poses) {
    now.rotation = glm::normalize(now.rotation * step);
    pose = now;
  }
}

void RotateObject::Describe(platform::TypeBuilder<RotateObject>& t) {
  QUORVEL_FIELDS(t, rotationSpeed);
  QUORVEL_FIELD_AS(t, "rotaionAxis", rotationAxis);
  QUORVEL_FIELD_AS(t, "rotaionAxis2", rotationAxis2);
}

}  // namespace game
