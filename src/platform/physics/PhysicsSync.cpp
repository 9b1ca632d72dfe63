// Keeping Bullet in step with the objects: who belongs to which body, shapes that changed, poses
// that code moved, and body poses written back after a step.
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StableSort.h"
#include "platform/physics/PhysicsState.h"

namespace platform::physics_detail {
namespace {

// Below these a part is where it was: re-reading poses through the hierarchy is not exact.
constexpr float kSamePosition = 1e-4f;
constexpr float kSameRotation = 1e-6f;

btTransform RigidPose(const Transform& t) { return btTransform(ToBt(t.Rotation()), ToBt(t.Position())); }

float Damping(float perSecond) {
  // Bullet scales velocity by (1 - d)^dt; exp(-rate * dt) needs d = 1 - exp(-rate).
  float d = 1.0f - std::exp(-std::max(perSecond, 0.0f));
  return std::clamp(d, 0.0f, 1.0f);
}

int Depth(const SceneObject& o) {
  int depth = 0;
  for (const SceneObject* p = o.Parent(); p; p = p->Parent()) ++depth;
  return depth;
}

std::string PathOf(const SceneObject& o) { return o.Parent() ? PathOf(*o.Parent()) + "/" + o.name : o.name; }

}  // namespace

BodySettings WorldState::SettingsOf(const RigidBody& b) {
  BodySettings s;
  s.mass = b.mass;
  s.kinematic = b.isKinematic;
  s.gravity = b.useGravity;
  s.drag = b.drag;
  s.angularDrag = b.angularDrag;
  s.freeze = b.freezeRotation;
  return s;
}

BodyEntry* WorldState::FindOwner(const Collider& c) {
  for (const SceneObject* o = &c.object(); o; o = o->Parent()) {
    for (auto& comp : o->Components()) {
      auto* rb = SceneObject::As<RigidBody>(comp.get());
      if (rb && rb->entry_ && !rb->IsDestroyed()) return rb->entry_;
    }
  }
  return nullptr;
}

btTransform WorldState::ColliderPose(const ColliderEntry& e) {
  const Transform& t = e.collider->transform();
  return btTransform(ToBt(t.Rotation()), ToBt(t.TransformPoint(e.builtShape.center)));
}

btTransform WorldState::PartPoseInWorld(const ColliderEntry& e) const {
  if (e.role == Role::BodyPart && e.owner && e.owner->rb && e.childIndex >= 0) {
    if (e.owner->single) return e.owner->rb->getWorldTransform();
    return e.owner->rb->getWorldTransform() * e.owner->compound->getChildTransform(e.childIndex);
  }
  if (e.object) return e.object->getWorldTransform();
  return ColliderPose(e);
}

// ---- the pass before a step or a query ------------------------------------------------------

void WorldState::QueueCollider(ColliderEntry& e) {
  if (e.queued) return;
  e.queued = true;
  queue.push_back(&e);
}

void WorldState::PoseChanged(Transform&, void* data) {
  if (writingBack) return;
  for (auto* e = static_cast<ColliderEntry*>(data); e; e = e->nextOnObject) QueueCollider(*e);
}

void WorldState::Sync(bool dropInactive) {
  if (dropInactive) DropInactive();
  for (auto& b : bodies) {
    if (!b->body->IsActiveAndEnabled() || b->dirty) continue;
    BodySettings s = SettingsOf(*b->body);
    if (s == b->applied) continue;
    if (s.kinematic != b->applied.kinematic || s.mass != b->applied.mass) {
      MarkDirty(*b);
    } else {
      ApplySettings(*b, s);
    }
  }
  if (ownersDirty) {
    for (auto& e : colliders) SyncCollider(*e);
  } else {
    // Looking at a collider changes nothing that would queue another.
    for (ColliderEntry* e : queue) SyncCollider(*e);
  }
  for (ColliderEntry* e : queue) e->queued = false;
  queue.clear();
  for (auto& b : bodies) SyncBody(*b);
  ownersDirty = false;
}

void WorldState::ShiftOrigin(Vec3 offset) {
  const btVector3 d = ToBt(offset);
  btCollisionObjectArray& objects = world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    objects[i]->getWorldTransform().getOrigin() += d;
    objects[i]->getInterpolationWorldTransform().getOrigin() += d;
    // Static ones too: the world updates only the bounds of moving objects by itself.
    world.updateSingleAabb(objects[i]);
  }
  auto same = [](const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() <= kSamePosition * kSamePosition;
  };
  // A part whose pose is where the simulation now has it moved with the world, not by code; one
  // that code had moved before the shift is still looked at.
  for (auto& e : colliders) {
    if (e->seen && e->collider->IsActiveAndEnabled() && same(ColliderPose(*e), PartPoseInWorld(*e)))
      e->seenVersion = e->collider->transform().Version();
  }
  for (auto& b : bodies) {
    if (b->rb && b->body->IsActiveAndEnabled() &&
        same(RigidPose(b->body->transform()) * b->offset, b->rb->getWorldTransform()))
      b->seenVersion = b->body->transform().Version();
  }
}

void WorldState::DropInactive() {
  // Objects destroyed this frame read inactive at once but are taken apart only at the end of
  // the frame; they leave the simulation now, as silently as they would then.
  std::vector<Collider*> goneColliders;
  for (auto& e : colliders) {
    if (!e->collider->IsActiveAndEnabled()) goneColliders.push_back(e->collider);
  }
  for (Collider* c : goneColliders) RemoveCollider(*c, Leave::Silent);
  std::vector<RigidBody*> goneBodies;
  for (auto& b : bodies) {
    if (!b->body->IsActiveAndEnabled()) goneBodies.push_back(b->body);
  }
  for (RigidBody* b : goneBodies) RemoveBody(*b);
}

void WorldState::SyncCollider(ColliderEntry& e) {
  Collider& c = *e.collider;
  if (!c.IsActiveAndEnabled()) return;  // destroyed this frame: leaves at the next step
  const Transform& t = c.transform();
  uint64_t version = t.Version();
  bool moved = !e.seen || version != e.seenVersion;
  // A move changes the body it belongs to only when the tree changed too.
  const uint64_t tree = SceneObject::TreeEpoch();
  if (ownersDirty || !e.ownerKnown || (moved && tree != e.ownerTree)) {
    e.ownerTree = tree;
    BodyEntry* owner = FindOwner(c);
    if (owner != e.owner || !e.ownerKnown) {
      ClearRole(e);
      e.owner = owner;
      e.ownerKnown = true;
    }
  }
  ColliderShape shape = c.Shape();
  Vec3 scale = moved || !e.built ? t.LossyScale() : e.builtScale;
  bool forBody = e.owner != nullptr && shape.kind == ColliderShape::Kind::TriangleMesh;
  if (!e.built || !(shape == e.builtShape) || scale != e.builtScale || forBody != e.builtForBody) {
    Reshape(e, shape, scale);
  }
  if (e.role == Role::None) {
    AssignRole(e);
  } else if (moved) {
    if (e.role == Role::BodyPart) {
      if (!e.owner->dirty && !SameRelative(e)) MarkDirty(*e.owner);
    } else if (e.role != Role::Inert) {
      PlaceOwnObject(e);
    }
  }
  e.seenVersion = version;
  e.seen = true;
}

void WorldState::Reshape(ColliderEntry& e, const ColliderShape& shape, Vec3 scale) {
  ClearRole(e);
  e.meshArray.reset();
  e.builtShape = shape;
  e.builtScale = scale;
  e.builtForBody = e.owner != nullptr && shape.kind == ColliderShape::Kind::TriangleMesh;
  std::string problem;
  // The new shape is made before the old one goes: nothing refers to the old one any more.
  auto made = BuildShape(e, shape, scale, e.owner != nullptr, problem);
  e.shape = std::move(made);
  e.built = true;
  if (!e.shape && !e.warned) {
    e.warned = true;
    log::Warning(Str("The ", e.collider->TypeName(), " on '", PathOf(e.collider->object()),
                     "' takes no part in physics: ", problem));
  }
}

void WorldState::AssignRole(ColliderEntry& e) {
  if (!e.shape) {
    e.role = Role::Inert;
    return;
  }
  if (e.owner && !e.IsTrigger()) {
    e.role = Role::BodyPart;
    e.owner->parts.push_back(&e);
    MarkDirty(*e.owner);
    return;
  }
  if (e.owner) {
    e.role = Role::BodyTrigger;
    e.owner->triggers.push_back(&e);
  } else {
    e.role = e.IsTrigger() ? Role::StaticTrigger : Role::Static;
  }
  CreateOwnObject(e);
}

void WorldState::ClearRole(ColliderEntry& e) {
  if (e.role == Role::BodyPart && e.owner) {
    auto& parts = e.owner->parts;
    parts.erase(std::remove(parts.begin(), parts.end(), &e), parts.end());
    // Its compound still names this shape: out of the world until rebuilt.
    MarkDirty(*e.owner);
  }
  if (e.role == Role::BodyTrigger && e.owner) {
    auto& triggers = e.owner->triggers;
    triggers.erase(std::remove(triggers.begin(), triggers.end(), &e), triggers.end());
  }
  if (e.object) {
    if (e.object->isInWorld()) world.removeRigidBody(e.object.get());
    e.object.reset();
  }
  e.role = Role::None;
  e.childIndex = -1;
  e.moving = false;
}

void WorldState::CreateOwnObject(ColliderEntry& e) {
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, e.shape.get());
  e.object = std::make_unique<btRigidBody>(info);
  btTransform pose = ColliderPose(e);
  e.object->setWorldTransform(pose);
  e.object->setInterpolationWorldTransform(pose);
  e.object->setUserPointer(&e.tag);
  int flags = e.object->getCollisionFlags();
  if (e.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  int group = kGroupStatic, mask = kMaskStatic;
  if (e.role == Role::StaticTrigger) {
    group = kGroupStaticTrigger;
    mask = kMaskStaticTrigger;
  } else if (e.role == Role::BodyTrigger) {
    group = kGroupBodyTrigger;
    mask = kMaskBodyTrigger;
    flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    e.object->forceActivationState(DISABLE_DEACTIVATION);
  }
  e.object->setCollisionFlags(flags);
  world.addRigidBody(e.object.get(), group, mask);
}

void WorldState::PlaceOwnObject(ColliderEntry& e) {
  btRigidBody& o = *e.object;
  btTransform pose = ColliderPose(e);
  if (e.role == Role::Static && !e.moving) {
    // Moved by code: from now on a kinematic obstacle, so Bullet gives it the velocity of its
    // moves and it pushes what it runs into instead of letting it sink in.
    world.removeRigidBody(&o);
    o.setCollisionFlags((o.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                        btCollisionObject::CF_KINEMATIC_OBJECT);
    o.forceActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(&o, kGroupStatic, kMaskStatic);
    e.moving = true;
  }
  o.setWorldTransform(pose);
  // An obstacle's velocity comes from its last pose to this one; others have none to keep.
  if (e.role != Role::Static) o.setInterpolationWorldTransform(pose);
  world.updateSingleAabb(&o);
}

bool WorldState::SameRelative(const ColliderEntry& e) const {
  btTransform now = RigidPose(e.owner->body->transform()).inverse() * ColliderPose(e);
  if ((now.getOrigin() - e.relative.getOrigin()).length2() > kSamePosition * kSamePosition) return false;
  btScalar dot = std::abs(now.getRotation().dot(e.relative.getRotation()));
  return dot >= 1 - kSameRotation;
}

// ---- bodies ----------------------------------------------------------------------------------

void WorldState::MarkDirty(BodyEntry& b) {
  b.dirty = true;
  if (b.inWorld) {
    world.removeRigidBody(b.rb.get());
    b.inWorld = false;
  }
}

void WorldState::SyncBody(BodyEntry& b) {
  if (!b.body->IsActiveAndEnabled()) return;
  if (b.dirty) {
    Rebuild(b);
  } else if (b.body->transform().Version() != b.seenVersion) {
    PlaceBody(b);
  }
  b.seenVersion = b.body->transform().Version();
}

void WorldState::Rebuild(BodyEntry& b) {
  RigidBody& body = *b.body;
  btVector3 linear = ToBt(body.velocity_), angular = ToBt(body.angularVelocity_);
  btVector3 force(0, 0, 0), torque(0, 0, 0);
  if (b.rb) {
    linear = b.rb->getLinearVelocity();
    angular = b.rb->getAngularVelocity();
    force = b.rb->getTotalForce();
    torque = b.rb->getTotalTorque();
    if (b.rb->isInWorld()) world.removeRigidBody(b.rb.get());
    b.inWorld = false;
  }
  force += ToBt(body.pendingForce_);
  body.pendingForce_ = Vec3(0);

  std::sort(b.parts.begin(), b.parts.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
  btTransform frame = RigidPose(body.transform());
  btTransform toFrame = frame.inverse();
  for (ColliderEntry* part : b.parts) part->relative = toFrame * ColliderPose(*part);
  std::unique_ptr<btCompoundShape> compound;
  btCollisionShape* shape = nullptr;
  btVector3 half(0, 0, 0);
  b.single = b.parts.size() == 1;
  if (b.single) {
    ColliderEntry& part = *b.parts[0];
    shape = part.shape.get();
    part.childIndex = 0;
    b.offset = part.relative;
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    half = (hi - lo) * 0.5f;
  } else {
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (ColliderEntry* part : b.parts) {
      btVector3 partLo, partHi;
      part->shape->getAabb(part->relative, partLo, partHi);
      lo.setMin(partLo);
      hi.setMax(partHi);
    }
    btVector3 center(0, 0, 0);
    if (!b.parts.empty()) {
      center = (lo + hi) * 0.5f;
      half = (hi - lo) * 0.5f;
    }
    b.offset = btTransform(btQuaternion::getIdentity(), center);
    compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
    for (size_t i = 0; i < b.parts.size(); ++i) {
      btTransform t = b.parts[i]->relative;
      t.setOrigin(t.getOrigin() - center);
      compound->addChildShape(t, b.parts[i]->shape.get());
      b.parts[i]->childIndex = static_cast<int>(i);
    }
    shape = compound.get();
  }

  BodySettings s = SettingsOf(body);
  float mass = s.kinematic ? 0.0f : std::max(s.mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (!s.kinematic) {
    if (b.parts.empty()) {
      btSphereShape(0.5f).calculateLocalInertia(mass, inertia);
    } else {
      shape->calculateLocalInertia(mass, inertia);
    }
  }
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  auto rb = std::make_unique<btRigidBody>(info);
  btTransform pose = frame * b.offset;
  rb->setWorldTransform(pose);
  rb->setInterpolationWorldTransform(pose);
  rb->setUserPointer(&b.tag);
  rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (s.kinematic) {
    rb->setCollisionFlags((rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                          btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  // One ship and a few props: bodies stay awake rather than miss a push while asleep.
  rb->forceActivationState(DISABLE_DEACTIVATION);
  // The old body goes before its compound; the parts' shapes outlive both.
  b.rb = std::move(rb);
  b.compound = std::move(compound);
  ApplySettings(b, s);
  if (!s.kinematic) {
    b.rb->setLinearVelocity(linear);
    b.rb->setAngularVelocity(angular * b.rb->getAngularFactor());
    b.rb->applyCentralForce(force);
    b.rb->applyTorque(torque);
  }
  // Continuous collision: a sphere well inside the body is swept along each fast step.
  float smallest = std::min(half.x(), std::min(half.y(), half.z()));
  b.sweepRadius = s.kinematic || b.parts.empty() ? 0.0f : smallest * 0.9f;
  if (b.sweepRadius > 0) {
    b.rb->setCcdMotionThreshold(smallest * 0.5f);
    b.rb->setCcdSweptSphereRadius(b.sweepRadius);
  }
  world.addRigidBody(b.rb.get(), kGroupBody, kMaskBody);
  b.inWorld = true;
  b.dirty = false;
}

void WorldState::ApplySettings(BodyEntry& b, const BodySettings& s) {
  btRigidBody& rb = *b.rb;
  b.applied = s;
  if (s.kinematic) return;
  rb.setDamping(Damping(s.drag), Damping(s.angularDrag));
  btVector3 factor(s.freeze.x ? 0 : 1, s.freeze.y ? 0 : 1, s.freeze.z ? 0 : 1);
  rb.setAngularFactor(factor);
  rb.setAngularVelocity(rb.getAngularVelocity() * factor);
  rb.setGravity(s.gravity ? ToBt(gravity) : btVector3(0, 0, 0));
}

void WorldState::PlaceBody(BodyEntry& b) {
  btRigidBody& rb = *b.rb;
  btTransform pose = RigidPose(b.body->transform()) * b.offset;
  rb.setWorldTransform(pose);
  // A dynamic body keeps its velocity; a kinematic one gets the velocity of the move.
  if (!b.applied.kinematic) rb.setInterpolationWorldTransform(pose);
  rb.activate(true);
  world.updateSingleAabb(&rb);
}

// ---- after the step --------------------------------------------------------------------------

void WorldState::WriteBack() {
  auto& order = writeOrder;
  order.clear();
  for (auto& b : bodies) {
    if (b->inWorld && !b->applied.kinematic && b->body->IsActiveAndEnabled()) {
      order.emplace_back(Depth(b->body->object()), b.get());
    }
  }
  // Parents before children, so a child's pose is not dragged after it was written.
  StableSortShort(order.begin(), order.end(), [](auto& x, auto& y) { return x.first < y.first; });
  writingBack = true;
  for (auto& [depth, b] : order) {
    btTransform t = b->rb->getWorldTransform() * b->offset.inverse();
    Transform& tr = b->body->transform();
    tr.SetPosition(FromBt(t.getOrigin()));
    tr.SetRotation(FromBt(t.getRotation()));
    // Queries between steps see the body where it is now, not where the step began.
    world.updateSingleAabb(b->rb.get());
  }
  writingBack = false;
  // What was just written is not a move by code; reading the versions keeps the notices of
  // later moves coming.
  for (auto& b : bodies) {
    if (!b->body->IsActiveAndEnabled()) continue;
    b->seenVersion = b->body->transform().Version();
    for (ColliderEntry* part : b->parts) part->seenVersion = part->collider->transform().Version();
    for (ColliderEntry* trigger : b->triggers) {
      if (!trigger->collider->IsActiveAndEnabled()) continue;
      PlaceOwnObject(*trigger);
      trigger->seenVersion = trigger->collider->transform().Version();
    }
  }
}

}  // namespace platform::physics_detail
