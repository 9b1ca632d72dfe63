#include "play/obstacles/RotateObject.h"

#include <optional>
#include "platform/core/Registry.h"

#include "platform/core/World.h"

namespace game {
namespace {

std::optional<platform::Vec3> AxisOfLetter(const std::string& letter) {
  if (letter == "X" || letter == "x") return platform::kRight;
  if (letter == "Y" || letter == "y") return platform::kUp;
  if (letter == "Z" || letter == "z") return platform::kForward;
  return std::nullopt;
}

}  // namespace

void RotateObject::Update() {
  const float degrees = rotationSpeed * world().DeltaTime();
  if (auto axis = AxisOfLetter(rotationAxis)) transform().Rotate(*axis, degrees, platform::Space::Self);
  if (auto axis = AxisOfLetter(rotationAxis2)) transform().Rotate(*axis, degrees, platform::Space::Self);
}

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
