// What the physics world holds, for drawing and for reading in a log.
#include <sstream>

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

using physics_detail::ColliderEntry;
using physics_detail::FromBt;
using physics_detail::Role;

namespace {

const char* Motion(const ColliderEntry& e) {
  switch (e.role) {
    case Role::Static: return e.moving ? "moving obstacle" : "static";
    case Role::StaticTrigger: return "static";
    case Role::BodyPart:
    // Read from the settings last given to Bullet, not from the live component, so the word
    // matches what is simulated.
    case Role::BodyTrigger: return e.owner && e.owner->applied.kinematic ? "kinematic body" : "dynamic body";
    case Role::Inert: return "no shape";
    case Role::None: break;
  }
  return "not placed yet";
}

Color ColorOf(const ColliderEntry& e) {
  // Tested before the body's kind, so a trigger that follows a body is still yellow.
  if (e.IsTrigger()) return {1.0f, 0.9f, 0.2f, 1};
  if (e.role == Role::BodyPart) {
    return e.owner && e.owner->applied.kinematic ? Color{0.3f, 0.5f, 1.0f, 1} : Color{0.3f, 1.0f, 0.4f, 1};
  }
  if (e.moving) return {1.0f, 0.6f, 0.2f, 1};
  return {0.7f, 0.7f, 0.7f, 1};
}

std::string PathOf(const SceneObject& o) { return o.Parent() ? PathOf(*o.Parent()) + "/" + o.name : o.name; }

std::ostream& operator<<(std::ostream& out, Vec3 v) { return out << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }

}  // namespace

std::vector<WireBox> PhysicsWorld::ColliderBoxes() {
  // Colliders moved or added since the last step are placed first. Passing false keeps those
  // destroyed this frame, which are still in Bullet.
  state_->Sync(false);
  std::vector<WireBox> out;
  for (auto& e : state_->colliders) {
    if (!e->shape || e->role == Role::None || e->role == Role::Inert) continue;
    btVector3 lo, hi;
    // Measured in the shape's own frame and turned by the pose afterwards, so the drawn box
    // rotates with the collider.
    e->shape->getAabb(btTransform::getIdentity(), lo, hi);
    btTransform pose = state_->PartPoseInWorld(*e);
    WireBox box;
    for (int i = 0; i < 8; ++i) {
      // Bits 0, 1 and 2 of i choose the high side on x, y and z: corner 5 is high x, low y, high
      // z. Corners whose numbers differ in one bit share an edge.
      btVector3 corner(i & 1 ? hi.x() : lo.x(), i & 2 ? hi.y() : lo.y(), i & 4 ? hi.z() : lo.z());
      box.corners[static_cast<size_t>(i)] = FromBt(pose * corner);
    }
    box.color = ColorOf(*e);
    out.push_back(box);
  }
  return out;
}

std::string PhysicsWorld::DumpColliders() {
  state_->Sync(false);
  std::ostringstream out;
  out << state_->colliders.size() << " colliders, " << state_->bodies.size() << " bodies\n";
  for (auto& e : state_->colliders) {
    const Collider& c = *e->collider;
    out << PathOf(c.object()) << "  " << c.TypeName() << "  " << Motion(*e) << "  layer " << c.object().Layer();
    if (e->IsTrigger()) out << "  trigger";
    if (!c.IsActiveAndEnabled()) out << "  leaving";
    if (e->shape && e->role != Role::None && e->role != Role::Inert) {
      btVector3 lo, hi;
      // Unlike the drawn box, this one is aligned to the world axes, so it can grow when the
      // collider turns.
      e->shape->getAabb(state_->PartPoseInWorld(*e), lo, hi);
      out << "  box " << FromBt(lo) << " to " << FromBt(hi);
    }
    out << "\n";
  }
  return out.str();
}

}  // namespace platform
