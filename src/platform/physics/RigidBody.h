// A body that physics moves: gravity, forces, velocity, collisions. Its shape is made of every
// collider on its object and on its children (down to the next body). A kinematic body is moved
// only by code and pushes dynamic ones. Code may still move a dynamic body through its transform
// (the ship is flown and steered that way); it keeps its velocity when moved. Motion by velocity
// is swept for fast steps (no passing through thin walls at 25 units a second); a move by code is
// a jump to where code put it and is not swept. The centre of mass is the middle of the body's
// colliders.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

namespace physics_detail {
struct BodyEntry;
struct WorldState;
}  // namespace physics_detail

// One flag per world axis.
struct AxisFlags {
  bool x = false;
  bool y = false;
  bool z = false;
  friend bool operator==(const AxisFlags&, const AxisFlags&) = default;

  static void Describe(TypeBuilder<AxisFlags>& t);
};

enum class ForceMode {
  Force,           // newtons, applied over the next step
  Acceleration,    // like Force, ignoring mass
  Impulse,         // at once: velocity changes by impulse / mass
  VelocityChange,  // at once, ignoring mass
};

class RigidBody final : public Component {
 public:
  ~RigidBody() override;

  float mass = 1;
  bool isKinematic = false;
  bool useGravity = true;
  // Velocity fades by exp(-drag * seconds); angularDrag does the same for spin.
  float drag = 0;
  float angularDrag = 0.05f;
  // Physics never turns the body about these world axes (code still may).
  AxisFlags freezeRotation;

  Vec3 Velocity() const;
  void SetVelocity(Vec3 velocity);
  // Degrees per second about each world axis.
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(Vec3 degreesPerSecond);
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  // Whether the body is in a physics world right now.
  bool InPhysicsWorld() const { return entry_ != nullptr; }

  void OnEnable() final;
  void OnDisable() final;

  static void Describe(TypeBuilder<RigidBody>& t);
 private:
  friend struct physics_detail::WorldState;
  physics_detail::BodyEntry* entry_ = nullptr;
  // Kept while the body has no simulated state yet (not enabled, or made this step).
  Vec3 velocity_{0, 0, 0};
  Vec3 angularVelocity_{0, 0, 0};  // radians per second
  Vec3 pendingForce_{0, 0, 0};
};

}  // namespace platform
