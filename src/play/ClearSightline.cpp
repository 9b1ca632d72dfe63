#include "play/ClearSightline.h"

#include <algorithm>

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace game {

using platform::Vec3;

namespace {
constexpr float kFeet = 0.3f;  // scenery reaching below the ship's origin plus this is ground
// The mesh as made, not as a deformable one bends it this frame: near enough for a line of sight,
// and nothing is rebuilt for it.
platform::Bounds WorldBounds(platform::MeshRenderer& r) {
  return r.mesh->bounds.Transformed(r.transform().LocalToWorld());
}

float DistanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
  const Vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(a + ab * t - p);
}
}  // namespace

bool ClearSightline::InTheWay(const platform::Bounds& bounds, Vec3 from, Vec3 to, float radius) {
  // The nearest points of segment and box, found by walking the segment finely enough for
  // boxes the size of a ring or an orb.
  const Vec3 lo = bounds.Min(), hi = bounds.Max();
  if (from == to) return glm::length(glm::clamp(from, lo, hi) - from) <= radius;  // a point: one test
  // Every point walked lies in the segment's own box (to rounding): a box farther from that than
  // the radius, with room for the rounding, has none within it.
  const Vec3 segmentLo = glm::min(from, to), segmentHi = glm::max(from, to);
  const Vec3 gap = glm::max(glm::max(lo - segmentHi, segmentLo - hi), Vec3(0));
  const Vec3 far = glm::max(glm::abs(from), glm::abs(to));
  if (glm::length(gap) > radius + 1e-4f * (1 + std::max({far.x, far.y, far.z}))) return false;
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
  world().FindAll(renderers_);
  for (platform::MeshRenderer* r : renderers_) {
    platform::SceneObject& o = r->object();
    if (o.GetComponentInParent<platform::Collider>()) continue;
    if (target && o.transform().IsChildOf(target->transform())) continue;
    const Vec3 scale = glm::abs(o.transform().LossyScale());
    scenery_.push_back({r, 1.5f * std::max({scale.x, scale.y, scale.z})});
  }
  gatheredAt_ = world().ComponentsVersion();
}

void ClearSightline::LateUpdate() {
  if (gatheredAt_ != world().ComponentsVersion()) Gather();
  const bool watching = target && target->ActiveInHierarchy();
  const Vec3 eye = transform().Position();
  const Vec3 feet = watching ? target->transform().Position() : eye;
  const Vec3 ship = feet + Vec3(0, 0.25f, 0);  // the middle of the ship's body
  auto blocksAt = [&](const platform::Bounds& b) {
    if (b.Min().y <= feet.y + kFeet) return false;
    return InTheWay(b, eye, ship, radius) || InTheWay(b, eye, eye, nearClearance);
  };
  auto blocks = [&](platform::MeshRenderer& r) { return r.mesh && blocksAt(WorldBounds(r)); };
  // Back into view: whatever is no longer in the way, and everything once the ship is gone.
  std::erase_if(hidden_, [&](platform::Handle<platform::MeshRenderer>& r) {
    if (!r) return true;
    if (watching && r->object().ActiveInHierarchy() && blocks(*r)) return false;
    r->SetEnabled(true);
    return true;
  });
  if (!watching) return;
  const float margin = std::max(radius, nearClearance);
  const float nearZ = std::min(eye.z, ship.z) - margin, farZ = std::max(eye.z, ship.z) + margin;
  for (Scenery& s : scenery_) {
    platform::MeshRenderer* r = s.renderer.Get();
    if (!r || !r->enabled()) continue;
    // Most scenery is far off (asteroids, planets, the rest of the track): where it is and how
    // big it is rule it out before its bounds are worked out.
    const Vec3 at = r->transform().Position();
    if (at.z + s.size < nearZ || at.z - s.size > farZ) continue;
    if (DistanceToSegment(at, eye, ship) > s.size + margin) continue;
    if (!r->object().ActiveInHierarchy() || !r->mesh) continue;
    // Most scenery stands still: its bounds are worked out again only when it or its mesh changed.
    const uint64_t pose = r->transform().Version();
    if (s.boundsMesh != r->mesh.get() || s.meshVersion != r->mesh->version || s.poseVersion != pose) {
      s.bounds = WorldBounds(*r);
      s.boundsMesh = r->mesh.get();
      s.meshVersion = r->mesh->version;
      s.poseVersion = pose;
    }
    if (!blocksAt(s.bounds)) continue;
    r->SetEnabled(false);
    hidden_.push_back(s.renderer);
  }
}

void ClearSightline::Describe(platform::TypeBuilder<ClearSightline>& t) {
  QUORVEL_FIELDS(t, target, radius, nearClearance);
}

}  // namespace game
