// The base of every collider: a shape placed at `center` in its object's space, sized by the
// object's world scale, solid or a trigger. A collider moves with the nearest body on its object
// or an ancestor; without one it is static. It takes part in physics while it is enabled on an
// active object (added in OnEnable, removed in OnDisable) and belongs to its object's layer.
// Its fields change through setters only, so the physics world hears of every change at once
// and rebuilds just that collider before the next step or query; nothing is re-read otherwise.
#pragma once

#include <cstdint>
#include <vector>
#include "platform/core/Registry.h"

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class RigidBody;
class PhysicsWorld;
namespace physics_detail {
struct ColliderEntry;
struct WorldState;
}  // namespace physics_detail

// Everything the physics layer needs to build a collider's shape; two equal descriptions build
// the same shape, so a change of any field by code is noticed before the next step.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, ConvexMesh, TriangleMesh };
  Kind kind = Kind::Box;
  bool isTrigger = false;
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};                           // boxes: full size
  float radius = 0.5f;                          // spheres, capsules
  float height = 2;                             // capsules: end to end, caps included
  int axis = 1;                                 // capsules: 0 X, 1 Y, 2 Z
  const std::vector<Vec3>* vertices = nullptr;  // meshes
  const std::vector<int>* indices = nullptr;
  uint64_t meshRevision = 0;
  size_t vertexCount = 0;
  size_t indexCount = 0;

  friend bool operator==(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.isTrigger == b.isTrigger && a.center == b.center && a.size == b.size &&
           a.radius == b.radius && a.height == b.height && a.axis == b.axis && a.vertices == b.vertices &&
           a.indices == b.indices && a.meshRevision == b.meshRevision && a.vertexCount == b.vertexCount &&
           a.indexCount == b.indexCount;
  }
};

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool IsTrigger() const { return isTrigger; }
  void SetTrigger(bool trigger) { Change(isTrigger, trigger); }
  Vec3 Center() const { return center; }
  void SetCenter(Vec3 c) { Change(center, c); }

  virtual ColliderShape Shape() const = 0;
  // Bumped by every change of a field.
  uint64_t ShapeVersion() const { return shapeVersion_; }

  // The body this collider moves with, or nullptr while it is static or not in a physics world.
  RigidBody* AttachedBody() const;
  // Whether the collider is in a physics world right now.
  bool InPhysicsWorld() const { return entry_ != nullptr; }
  // Increases with every collider made; queries list colliders in this order when nothing else decides.
  uint64_t CreationIndex() const { return serial_; }

  void OnEnable() final;
  void OnDisable() final;

  // The fields every collider has, for each collider type's description.
  template <typename T>
  static void DescribeCollider(TypeBuilder<T>& t) {
    QUORVEL_FIELDS(t, isTrigger, center);
  }

 protected:
  // Tells the physics world the shape changed; every setter ends here.
  void ShapeChanged();
  template <typename F>
  void Change(F& field, const F& value) {
    if (field == value) return;
    field = value;
    ShapeChanged();
  }

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::WorldState;
  bool isTrigger = false;
  Vec3 center{0, 0, 0};
  physics_detail::ColliderEntry* entry_ = nullptr;
  uint64_t serial_;
  uint64_t shapeVersion_ = 0;
};

}  // namespace platform
