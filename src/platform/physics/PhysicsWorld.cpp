// The physics service: colliders and bodies joining and leaving, and the order of one step.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/physics/PhysicsState.h"

namespace platform {

namespace physics_detail {

WorldState::WorldState() {
  world.setGravity(ToBt(gravity));
  // Static colliders never move on their own; the ones code moves are refreshed when moved.
  world.setForceUpdateAllAabbs(false);
  // A moved object's box in the broadphase is stretched ahead of its motion by half its size, so
  // an obstacle code moves every step is re-filed (and its pairs looked for) every few steps
  // rather than at each one. Only which pairs reach the narrow phase changes, not what touches.
  broadphase.setVelocityPrediction(0.5f);
}

// Components can outlive this state, so each one's back pointer is cleared; a later disable then
// finds no entry and does nothing. Bullet keeps raw pointers, so objects leave its world before
// clear() frees them.
WorldState::~WorldState() {
  for (auto& e : colliders) {
    if (e->object && e->object->isInWorld()) world.removeRigidBody(e->object.get());
    e->collider->transform().SetPoseListener(nullptr);
    e->collider->entry_ = nullptr;
  }
  for (auto& b : bodies) {
    if (b->rb && b->rb->isInWorld()) world.removeRigidBody(b->rb.get());
    b->body->entry_ = nullptr;
  }
  colliders.clear();
  bodies.clear();
}

// Adding a collider twice is a no-op. No Bullet object is made here; the entry is only linked to
// its component and queued.
void WorldState::AddCollider(Collider& c) {
  if (c.entry_) return;
  auto e = std::make_unique<ColliderEntry>();
  e->state = this;
  e->collider = &c;
  e->serial = c.serial_;
  e->tag.collider = e.get();
  c.entry_ = e.get();
  // The entries on one object hang off its transform, which tells of its moves.
  Transform& t = c.transform();
  // Newest first: after A and then B join one object, the listener data is B and B's next is A. A
  // listener other than this state contributes no chain.
  e->nextOnObject = t.GetPoseListener() == this ? static_cast<ColliderEntry*>(t.PoseListenerData()) : nullptr;
  t.SetPoseListener(this, e.get());
  QueueCollider(*e);
  colliders.push_back(std::move(e));
  ++membership;
}

// The pairs are ended first, while the entry still exists, and delivery waits until it is fully
// unlinked, because the callbacks may add or remove colliders themselves.
void WorldState::RemoveCollider(Collider& c, Leave how) {
  ColliderEntry* e = c.entry_;
  if (!e) return;
  EndPairsOf(e->serial, how == Leave::Announced);
  ClearRole(*e);
  Transform& t = c.transform();
  // Removing the head makes the next entry the head, or drops the listener when none is left;
  // otherwise the entry before this one is made to skip it.
  if (t.PoseListenerData() == e) {
    t.SetPoseListener(e->nextOnObject ? this : nullptr, e->nextOnObject);
  } else {
    for (auto* on = static_cast<ColliderEntry*>(t.PoseListenerData()); on; on = on->nextOnObject) {
      if (on->nextOnObject == e) on->nextOnObject = e->nextOnObject;
    }
  }
  // The queue holds raw pointers, so the entry must leave it before the erase below frees it.
  if (e->queued) queue.erase(std::find(queue.begin(), queue.end(), e));
  ++membership;
  c.entry_ = nullptr;
  colliders.erase(std::find_if(colliders.begin(), colliders.end(), [e](auto& p) { return p.get() == e; }));
  if (how == Leave::Announced) Deliver();
}

void WorldState::AddBody(RigidBody& b) {
  if (b.entry_) return;
  auto e = std::make_unique<BodyEntry>();
  e->state = this;
  e->body = &b;
  e->tag.body = e.get();
  b.entry_ = e.get();
  bodies.push_back(std::move(e));
  ownersDirty = true;
}

// The entry is referenced from parts, triggers and colliders, and all of those must let go before
// the last line frees it.
void WorldState::RemoveBody(RigidBody& b) {
  BodyEntry* e = b.entry_;
  if (!e) return;
  if (e->rb) {
    // Re-enabling carries on where it stopped.
    b.velocity_ = FromBt(e->rb->getLinearVelocity());
    // Copied in radians, the unit the component stores; AngularVelocity() would give degrees.
    b.angularVelocity_ = FromBt(e->rb->getAngularVelocity());
    if (e->rb->isInWorld()) world.removeRigidBody(e->rb.get());
  }
  for (ColliderEntry* part : e->parts) {
    part->role = Role::None;
    part->childIndex = -1;
  }
  // Each trigger has a Bullet object of its own, which is taken out of the world before being
  // freed.
  for (ColliderEntry* trigger : e->triggers) {
    if (trigger->object && trigger->object->isInWorld()) world.removeRigidBody(trigger->object.get());
    trigger->object.reset();
    trigger->role = Role::None;
  }
  // This also catches colliders that are in neither list but still name this body as owner; their
  // owner has to be looked up again.
  for (auto& c : colliders) {
    if (c->owner == e) {
      c->owner = nullptr;
      c->ownerKnown = false;
    }
  }
  ownersDirty = true;
  b.entry_ = nullptr;
  bodies.erase(std::find_if(bodies.begin(), bodies.end(), [e](auto& p) { return p.get() == e; }));
}

// Those that joined by themselves earlier are skipped by the entry_ check in AddBody and
// AddCollider.
void WorldState::Adopt(World& w) {
  adopted = true;
  for (RigidBody* b : w.FindAllActive<RigidBody>()) {
    if (b->IsActiveAndEnabled()) AddBody(*b);
  }
  for (Collider* c : w.FindAllActive<Collider>()) {
    if (c->IsActiveAndEnabled()) AddCollider(*c);
  }
}

void WorldState::SetGravity(Vec3 g) {
  gravity = g;
  world.setGravity(ToBt(g));
  for (auto& b : bodies) {
    // Runs after the world's setter, which can hand the new gravity to bodies that have it turned
    // off; they are set back to zero here.
    if (b->rb && !b->applied.kinematic) b->rb->setGravity(b->applied.gravity ? ToBt(g) : btVector3(0, 0, 0));
  }
}

}  // namespace physics_detail

PhysicsWorld::PhysicsWorld() { state_ = std::make_unique<physics_detail::WorldState>(); }

PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::Gravity() const { return state_->gravity; }
void PhysicsWorld::SetGravity(Vec3 gravity) { state_->SetGravity(gravity); }

void PhysicsWorld::AddCollider(Collider& collider) { state_->AddCollider(collider); }
void PhysicsWorld::RemoveCollider(Collider& collider) {
  // A collider counts as destroyed when its object is going, even if it is not yet marked itself.
  bool destroying = collider.IsDestroyed() || collider.object().IsBeingDestroyed();
  state_->RemoveCollider(
      collider, destroying ? physics_detail::WorldState::Leave::Silent : physics_detail::WorldState::Leave::Announced);
}
void PhysicsWorld::AddBody(RigidBody& body) { state_->AddBody(body); }
void PhysicsWorld::RemoveBody(RigidBody& body) { state_->RemoveBody(body); }
size_t PhysicsWorld::ColliderCount() const { return state_->colliders.size(); }
uint64_t PhysicsWorld::MembershipVersion() const { return state_->membership; }
size_t PhysicsWorld::BodyCount() const { return state_->bodies.size(); }

void PhysicsWorld::OnOriginShifted(World&, Vec3 offset) { state_->ShiftOrigin(offset); }

void PhysicsWorld::PhysicsStep(World& world, float dt) {
  physics_detail::WorldState& s = *state_;
  // Objects made before the service was added join at its first step.
  if (!s.adopted) s.Adopt(world);
  s.Sync(world.DestroysPending());
  for (auto& b : s.bodies) {
    if (!b->rb) continue;
    // Taken after Sync, so moves made by code are included, and before the simulation overwrites
    // both values.
    b->preStepVelocity = physics_detail::FromBt(b->rb->getLinearVelocity());
    b->preStepPose = b->rb->getWorldTransform();
  }
  // One fixed step and no sub-steps: the same calls give the same poses.
  s.world.stepSimulation(dt, 0);
  s.SweepCompounds();
  s.WriteBack();
  s.GatherTouches();
  // Last, so that callbacks see the poses already written back and may change the world without
  // disturbing a running step.
  s.Deliver();
}

}  // namespace platform
