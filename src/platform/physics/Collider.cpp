// Colliders join the physics world of their World while enabled on an active object.
#include "platform/physics/Collider.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {
namespace {
uint64_t gNextColliderSerial = 1;
}

Collider::Collider() : serial_(gNextColliderSerial++) {}

Collider::~Collider() {
  if (entry_) entry_->state->RemoveCollider(*this, physics_detail::WorldState::Leave::Silent);
}

void Collider::OnEnable() {
  if (auto* physics = world().GetService<PhysicsWorld>()) physics->AddCollider(*this);
}

void Collider::OnDisable() {
  if (!entry_) return;
  // Switched off, it ends its touches with calls to the other sides; destroyed (which includes
  // scene unloads and the World's own teardown), they just stop: no game code runs into objects
  // that are being taken apart.
  bool destroying = IsDestroyed() || object().IsBeingDestroyed();
  entry_->state->RemoveCollider(
      *this, destroying ? physics_detail::WorldState::Leave::Silent : physics_detail::WorldState::Leave::Announced);
}

void Collider::ShapeChanged() {
  ++shapeVersion_;
  if (entry_) entry_->state->QueueCollider(*entry_);
}

RigidBody* Collider::AttachedBody() const {
  if (!entry_) return nullptr;
  physics_detail::BodyEntry* owner = entry_->ownerKnown ? entry_->owner : physics_detail::WorldState::FindOwner(*this);
  return owner ? owner->body : nullptr;
}

}  // namespace platform
