// Fast bodies made of several colliders. Bullet sweeps only bodies with a single convex shape
// along fast steps, so after each step the physics world sweeps the same kind of sphere along the
// motion of every compound body, and stops it where that sphere first meets something solid.
#include "platform/physics/PhysicsState.h"

namespace platform::physics_detail {
namespace {

// Like Bullet's own continuous-collision test: not itself, nothing without a response (triggers),
// and only surfaces the motion goes into, so sliding along a floor is not a hit.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  const btCollisionObject* self;
  btVector3 motion;
  btScalar allowedPenetration;

  SweepCallback(const btRigidBody& body, const btVector3& from, const btVector3& to, btScalar allowed)
      : ClosestConvexResultCallback(from, to), self(&body), motion(to - from), allowedPenetration(allowed) {
    m_collisionFilterGroup = body.getBroadphaseProxy()->m_collisionFilterGroup;
    m_collisionFilterMask = body.getBroadphaseProxy()->m_collisionFilterMask;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (other == self || !other->hasContactResponse()) return false;
    return ClosestConvexResultCallback::needsCollision(proxy);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    if (r.m_hitCollisionObject == self || !r.m_hitCollisionObject->hasContactResponse()) return 1;
    btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (motion.dot(normal) >= -allowedPenetration) return 1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

}  // namespace

void WorldState::SweepCompounds() {
  for (auto& b : bodies) {
    if (!b->inWorld || b->single || b->sweepRadius <= 0 || b->applied.kinematic) continue;
    btRigidBody& rb = *b->rb;
    btVector3 from = b->preStepPose.getOrigin();
    btVector3 to = rb.getWorldTransform().getOrigin();
    if ((to - from).length2() <= rb.getCcdSquareMotionThreshold()) continue;
    btSphereShape sphere(b->sweepRadius);
    SweepCallback hit(rb, from, to, world.getDispatchInfo().m_allowedCcdPenetration);
    world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                          btTransform(btQuaternion::getIdentity(), to), hit);
    if (!hit.hasHit()) continue;
    btTransform stopped = rb.getWorldTransform();
    stopped.setOrigin(from.lerp(to, hit.m_closestHitFraction));
    rb.setWorldTransform(stopped);
    rb.setInterpolationWorldTransform(stopped);
    // What was carrying it into the surface is spent on the hit; sliding along it remains.
    btVector3 n = hit.m_hitNormalWorld.normalized();
    btVector3 v = rb.getLinearVelocity();
    btScalar into = v.dot(n);
    if (into < 0) rb.setLinearVelocity(v - n * into);
  }
}

}  // namespace platform::physics_detail
