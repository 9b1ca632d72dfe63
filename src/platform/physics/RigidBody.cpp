// A body's velocity and forces go straight to its Bullet body once it has one, and wait in the
// component until then.
#include "platform/physics/RigidBody.h"

#include <glm/gtc/constants.hpp>
#include "platform/core/Registry.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {
// Degrees in one radian, about 57.3: multiply on the way out, divide on the way in, so 90 degrees
// per second is stored as about 1.57.
constexpr float kDegrees = 180.0f / glm::pi<float>();

// Null both for a body outside the world and for one that has joined but has no Bullet body yet.
btRigidBody* Simulated(physics_detail::BodyEntry* e) { return e && e->rb ? e->rb.get() : nullptr; }
}  // namespace

Vec3 RigidBody::Velocity() const {
  if (btRigidBody* rb = Simulated(entry_)) return FromBt(rb->getLinearVelocity());
  return velocity_;
}

void RigidBody::SetVelocity(Vec3 velocity) {
  velocity_ = velocity;
  if (btRigidBody* rb = Simulated(entry_); rb && !rb->isKinematicObject()) {
    rb->setLinearVelocity(ToBt(velocity));
    // A sleeping body would not move with its new velocity, so it is woken.
    rb->activate(true);
  }
}

Vec3 RigidBody::AngularVelocity() const {
  if (btRigidBody* rb = Simulated(entry_)) return FromBt(rb->getAngularVelocity()) * kDegrees;
  return angularVelocity_ * kDegrees;
}

void RigidBody::SetAngularVelocity(Vec3 degreesPerSecond) {
  angularVelocity_ = degreesPerSecond / kDegrees;
  if (btRigidBody* rb = Simulated(entry_); rb && !rb->isKinematicObject()) {
    // Bullet's setter does not apply the angular factor, so it is multiplied in here; an axis with
    // factor 0 gets no spin.
    rb->setAngularVelocity(ToBt(angularVelocity_) * rb->getAngularFactor());
    rb->activate(true);
  }
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
  btRigidBody* rb = Simulated(entry_);
  if (!rb) {
    // The floor keeps the impulse division finite for a zero or negative mass. With mass 2, an
    // impulse of 10 adds 5 to the velocity, and an acceleration of 3 waits as a force of 6.
    float m = mass > 0 ? mass : 1e-4f;
    switch (mode) {
      case ForceMode::Force: pendingForce_ += force; break;
      case ForceMode::Acceleration: pendingForce_ += force * m; break;
      case ForceMode::Impulse: velocity_ += force / m; break;
      case ForceMode::VelocityChange: velocity_ += force; break;
    }
    return;
  }
  if (rb->isKinematicObject()) return;
  float invMass = rb->getInvMass();
  switch (mode) {
    case ForceMode::Force: rb->applyCentralForce(ToBt(force)); break;
    // Dividing by the inverse mass multiplies by the mass: 3 / 0.5 gives 6. An inverse mass of 0
    // would divide by zero, so the value is then passed as it is.
    case ForceMode::Acceleration: rb->applyCentralForce(ToBt(invMass > 0 ? force / invMass : force)); break;
    case ForceMode::Impulse: rb->applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange:
      rb->setLinearVelocity(rb->getLinearVelocity() + ToBt(force) * rb->getLinearFactor());
      break;
  }
  rb->activate(true);
}

void RigidBody::OnEnable() {
  if (auto* physics = world().GetService<PhysicsWorld>()) physics->AddBody(*this);
}

void RigidBody::OnDisable() {
  if (entry_) entry_->state->RemoveBody(*this);
}

// After a normal disable entry_ is already null and this does nothing; otherwise it keeps the
// world from holding a pointer to a dead component.
RigidBody::~RigidBody() {
  if (entry_) entry_->state->RemoveBody(*this);
}

void AxisFlags::Describe(TypeBuilder<AxisFlags>& t) { QUORVEL_FIELDS(t, x, y, z); }

void RigidBody::Describe(TypeBuilder<RigidBody>& t) {
  QUORVEL_FIELDS(t, mass, isKinematic, useGravity, drag, angularDrag, freezeRotation);
}

}  // namespace platform
