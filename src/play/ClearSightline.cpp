#include "play/ClearSightline.h"

#include <algorithm>

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace game {

using platform::Vec3;

namespace {
constexpr float kFeet = 0.3f;  // scenery reaching below the ship's origin plus this is ground
}  // namespace

bool ClearSightline::InTheWay(const platform::Bounds& bounds, Vec3 from, Vec3 to, float radius) {
  // The nearest points of segment and box, found by walking the segment finely enough for
  // boxes the size of a ring or an orb.
  const Vec3 lo = bounds.Min(), hi = bounds.Max();
  constexpr int kSteps = 24;
  for (int i = 0; i <= kSteps; ++i) {
    const Vec3 p = from + (to - from) * (static_cast<float>(i) / kSteps);
    if (glm::length(glm::clamp(p, lo, hi) - p) <= radius) return true;
  }
  return false;
}

// The renderers that are scenery, read again whenever components come or go (a level built
// when it is first shown, a ship placed).
void ClearSightline::Gather() {
  scenery_.clear();
  for (platform::MeshRenderer* r : world().FindAll<platform::MeshRenderer>()) {
    platform::SceneObject& o = r->object();
    if (o.GetComponentInParent<platform::Collider>()) continue;
    if (target && o.transform().IsChildOf(target->transform())) continue;
    scenery_.emplace_back(r);
  }
  gatheredAt_ = world().ComponentsVersion();
}

void ClearSightline::LateUpdate() {
  if (gatheredAt_ != world().ComponentsVersion()) Gather();
  const bool watching = target && target->ActiveInHierarchy();
  const Vec3 eye = transform().Position();
  const Vec3 feet = watching ? target->transform().Position() : eye;
  const Vec3 ship = feet + Vec3(0, 0.25f, 0);  // the middle of the ship's body
  auto blocks = [&](platform::MeshRenderer& r) {
    const platform::Bounds b = r.WorldBounds();
    if (b.Min().y <= feet.y + kFeet) return false;
    return InTheWay(b, eye, ship, radius) || InTheWay(b, eye, eye, nearClearance);
  };
  // Back into view: whatever is no longer in the way, and everything once the ship is gone.
  std::erase_if(hidden_, [&](platform::Handle<platform::MeshRenderer>& r) {
    if (!r) return true;
    if (watching && r->object().ActiveInHierarchy() && blocks(*r)) return false;
    r->SetEnabled(true);
    return true;
  });
  if (!watching) return;
  for (auto& r : scenery_) {
    if (!r || !r->enabled() || !r->object().ActiveInHierarchy() || !blocks(*r)) continue;
    r->SetEnabled(false);
    hidden_.push_back(r);
  }
}

void ClearSightline::Describe(platform::TypeBuilder<ClearSightline>& t) { QUORVEL_FIELDS(t, target, radius, nearClearance); }

}  // namespace game
