#include "play/ChaseCamera.h"

#include <algorithm>
#include <cmath>
#include "platform/core/Registry.h"

#include "platform/core/World.h"

namespace game {

using platform::Vec3;

Vec3 ChaseCamera::Desired(float side) const {
  Vec3 p = target->transform().Position();
  return Vec3(p.x * side, p.y, p.z) + offset;
}

void ChaseCamera::Start() {
  steady_ = transform().Position();
  if (!target) return;
  transform().SetPosition(Desired(sideFollow));
  transform().LookAt(target->transform().Position() + lookAhead);
  steady_ = transform().Position();
}

void ChaseCamera::Shake(float seconds, float strength) {
  shakeLeft_ = shakeLength_ = std::max(seconds, 0.0f);
  shakeStrength_ = strength;
  shakeClock_ = 0;
}

// A wobble of two unrelated frequencies across the view, dying away: the same every run.
Vec3 ChaseCamera::ShakeOffset(float realDt) {
  if (shakeLeft_ <= 0) return Vec3(0, 0, 0);
  shakeLeft_ = std::max(0.0f, shakeLeft_ - realDt);
  shakeClock_ += realDt;
  const float fade = shakeLength_ > 0 ? shakeLeft_ / shakeLength_ : 0.0f;
  const float a = shakeStrength_ * fade * fade;
  return transform().Right() * (a * std::sin(shakeClock_ * 53.0f)) +
         transform().Up() * (a * std::sin(shakeClock_ * 71.0f + 1.3f));
}

void ChaseCamera::LateUpdate() {
  const float realDt = world().time().unscaledDeltaTime;
  if (!Shaking()) steady_ = transform().Position();  // whoever moved the camera last is heard
  // The ship is gone after a failure: the camera stays where it was and watches the explosion.
  if (!target || !target->ActiveInHierarchy()) {
    transform().SetPosition(steady_ + ShakeOffset(realDt));
    return;
  }
  float dt = realDt * (world().TimeScale() > 0 ? 1.0f : 0.0f);
  float t = 1.0f - std::exp(-followSharpness * dt);
  Vec3 p = steady_;
  Vec3 focus = target->transform().Position();
  // How far the ship has dropped below the height the camera follows, up to fallSlack: a ship
  // going down (off an edge, mostly off a side) is followed sideways all the way, not in part.
  float drop = fallSlack > 0 ? platform::Clamp01((p.y - offset.y - focus.y) / fallSlack) : 0.0f;
  float side = sideFollow + (1 - sideFollow) * drop;
  Vec3 d = Desired(side);
  // Forward motion is followed exactly so the ship never drifts away; height and side ease in.
  // A falling ship outruns the easing, so the camera never trails more than fallSlack above
  // its usual place and looks down at the ship: the player watches the fall to its end.
  float y = std::min(p.y + (d.y - p.y) * t, d.y + fallSlack);
  steady_ = Vec3(p.x + (d.x - p.x) * t, y, d.z);
  transform().SetPosition(steady_);
  float lookY = std::min(y - offset.y, focus.y);
  transform().LookAt(Vec3(focus.x * side, lookY, focus.z) + lookAhead);
  transform().SetPosition(steady_ + ShakeOffset(realDt));
}

void ChaseCamera::Describe(platform::TypeBuilder<ChaseCamera>& t) {
  QUORVEL_FIELDS(t, target, offset, lookAhead, followSharpness, sideFollow, fallSlack);
}

}  // namespace game
