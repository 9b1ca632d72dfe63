#include "play/ChaseCamera.h"

#include "platform/core/Registry.h"
#include <cmath>

#include "platform/core/World.h"

namespace game {

using platform::Vec3;

Vec3 ChaseCamera::Desired() const {
  Vec3 p = target->transform().Position();
  return Vec3(p.x * sideFollow, p.y, p.z) + offset;
}

void ChaseCamera::Start() {
  if (!target) return;
  transform().SetPosition(Desired());
  transform().LookAt(target->transform().Position() + lookAhead);
}

void ChaseCamera::LateUpdate() {
  // The ship is gone after a failure: the camera stays where it was and watches the explosion.
  if (!target || !target->ActiveInHierarchy()) return;
  float dt = world().time().unscaledDeltaTime * (world().TimeScale() > 0 ? 1.0f : 0.0f);
  float t = 1.0f - std::exp(-followSharpness * dt);
  Vec3 p = transform().Position();
  Vec3 d = Desired();
  // Forward motion is followed exactly so the ship never drifts away; height and side ease in.
  transform().SetPosition(Vec3(p.x + (d.x - p.x) * t, p.y + (d.y - p.y) * t, d.z));
  Vec3 focus = target->transform().Position();
  transform().LookAt(Vec3(focus.x * sideFollow, transform().Position().y - offset.y, focus.z) + lookAhead);
}

void ChaseCamera::Describe(platform::TypeBuilder<ChaseCamera>& t) {
  QUORVEL_FIELDS(t, target, offset, lookAhead, followSharpness, sideFollow);
}

}  // namespace game
