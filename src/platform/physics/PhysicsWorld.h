// The physics world: a service of the World that simulates bodies and colliders with Bullet,
// one fixed step at a time, and answers ray and overlap queries.
//
// Each step: poses that code moved since the last step go into the simulation first (a dynamic
// body keeps its velocity; a static collider moved by code becomes a moving obstacle that pushes
// bodies it meets), the simulation advances exactly once by the step, body poses come back into
// their transforms, and only then are touches that began or ended delivered to the components of
// both objects (the collider's object, and its body's object when the collider sits on a child):
// OnContactBegin/End for solid pairs, OnTriggerEnter/Exit when one side is a trigger. Touches
// need a body on at least one side; two triggers never touch. Within a step the ends come first,
// then the beginnings, each group in the order the colliders were made; of a pair, the earlier
// made collider's side hears first, and on each side the collider's object before its body's.
//
// A collider switched off (its object or an ancestor deactivated, or the collider disabled) ends
// every touch it was in, and the other side hears OnContactEnd/OnTriggerExit at once, with the
// collider still there to look at (components of inactive objects never hear anything). Inside
// a delivery, those calls follow the ones already queued. A destroyed collider's touches end
// silently, including every one of a scene being unloaded or a World being torn down: no game
// code runs into objects that are being taken apart.
//
// Add the service before building objects; colliders and bodies that exist already join at its
// first step.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Registry.h"
#include "platform/core/Service.h"
#include "platform/physics/Contact.h"

namespace platform {

class Collider;
class RigidBody;
namespace physics_detail {
struct WorldState;
}

enum class QueryTriggers { UseSetting, Include, Ignore };

// A collider's box for drawing: corner i has the box's +x side when bit 0 is set, +y for bit 1,
// +z for bit 2 (as Bounds::Corners); kWireBoxEdges lists the twelve edges by corner index.
struct WireBox {
  std::array<Vec3, 8> corners;
  Color color;
};
inline constexpr std::array<std::array<int, 2>, 12> kWireBoxEdges{
    {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}};

class PhysicsWorld final : public Service {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec3 Gravity() const;
  void SetGravity(Vec3 gravity);  // (0, -9.81, 0) until set

  // Whether queries report trigger colliders when a call does not say.
  bool queriesHitTriggers = true;
  // Whether a renderer should draw ColliderBoxes().
  bool drawColliders = false;

  void PhysicsStep(World& world, float dt) override;
  // Bullet's bodies, their last poses and the broadphase move with the objects.
  void OnOriginShifted(World& world, Vec3 offset) override;

  // Rays longer than this are cut to it (float precision of hit points).
  static constexpr float kMaxRayDistance = 10000;
  // The nearest collider on the mask's layers along the ray; a ray starting inside a collider
  // does not report that one. Equal distances go to the earlier-made collider.
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, RaycastHit* hit,
               QueryTriggers triggers = QueryTriggers::UseSetting);
  // Every collider the ray meets, once each at its nearest point, nearest first.
  std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                     QueryTriggers triggers = QueryTriggers::UseSetting);
  // The same into `hits` (emptied first), for callers that ask every frame: once the buffers
  // have grown to fit, nothing is allocated.
  void RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, std::vector<RaycastHit>& hits,
                  QueryTriggers triggers = QueryTriggers::UseSetting);
  // Every collider touching the sphere, once each, in the order they were made.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                       QueryTriggers triggers = QueryTriggers::UseSetting);
  // The same into `found` (emptied first), for callers that ask every step: once the buffers
  // have grown to fit, nothing is allocated.
  void OverlapSphere(Vec3 center, float radius, LayerMask mask, std::vector<Collider*>& found,
                     QueryTriggers triggers = QueryTriggers::UseSetting);

  // An oriented box around every collider in the world (for static ones grey, moving obstacles
  // orange, dynamic bodies green, kinematic bodies blue, triggers yellow).
  std::vector<WireBox> ColliderBoxes();
  // One line per collider: object path, type, how it moves, layer, trigger, world box.
  std::string DumpColliders();
  size_t ColliderCount() const;
  // Bumped whenever a collider joins or leaves, so callers can keep lists of colliders until then.
  uint64_t MembershipVersion() const;
  size_t BodyCount() const;

  // Called by the components as they join and leave.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddBody(RigidBody& body);
  void RemoveBody(RigidBody& body);

 private:
  // Every collider the ray meets, once each with its serial, in no order; the buffer is reused.
  std::vector<std::pair<RaycastHit, uint64_t>>& CastRay(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                                        QueryTriggers triggers);

  std::unique_ptr<physics_detail::WorldState> state_;
};

}  // namespace platform
