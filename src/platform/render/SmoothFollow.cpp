/*
 * Eases heading and height separately, then builds the position from both and looks at the target.
 * The transform's own pose is the only state carried between frames, and movement over the ground
 * is followed without easing.
 */
#include "platform/render/SmoothFollow.h"

#include <cmath>

#include "platform/core/World.h"

namespace platform {
namespace {

// Share of the remaining way covered this frame; the same in total at any frame rate.
float Follow(float damping, float dt) { return damping <= 0 ? 1 : 1 - std::exp(-damping * dt); }

}  // namespace

void SmoothFollow::LateUpdate() {
  SceneObject* followed = target.Get();
  if (!followed || followed->IsBeingDestroyed()) return;
  const float dt = world().DeltaTime();
  Transform& self = transform();
  const Vec3 aim = followed->transform().Position();

  float yaw = self.EulerAngles().y;
  // Turns the short way across the wrap: from 350 to 10 degrees is +20, not -340.
  yaw += SignedAngle(followed->transform().EulerAngles().y - yaw) * Follow(rotationDamping, dt);
  float y = self.Position().y;
  y += (aim.y + height - y) * Follow(heightDamping, dt);

  Vec3 place = aim - AngleAxis(yaw, kUp) * kForward * distance;
  place.y = y;
  self.SetPosition(place);
  self.LookAt(aim);
}

void SmoothFollow::Describe(TypeBuilder<SmoothFollow>& t) {
  QUORVEL_FIELDS(t, target, distance, height, heightDamping, rotationDamping);
}

}  // namespace platform
