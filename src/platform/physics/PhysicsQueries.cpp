// Ray casts and sphere overlaps, filtered by layer mask and trigger setting, in a stable order.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

using physics_detail::ColliderEntry;
using physics_detail::FromBt;
using physics_detail::ObjectTag;
using physics_detail::ToBt;
using physics_detail::WorldState;

namespace {

struct Filter {
  LayerMask mask;
  bool triggers = true;

  bool Accepts(const ColliderEntry& e) const {
    // A collider destroyed this frame is still in Bullet until the next step, but already gone.
    return e.collider->IsActiveAndEnabled() && mask.Contains(e.collider->object().Layer()) &&
           (triggers || !e.IsTrigger());
  }
  // Whole Bullet objects: a body when any of its parts may be reported (each hit is then
  // decided part by part), so a query skips the ship's own shape rather than test against it.
  bool AcceptsObject(const btBroadphaseProxy* proxy) const {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    if (!tag) return false;
    if (tag->collider) return Accepts(*tag->collider);
    if (!tag->body) return false;
    for (const ColliderEntry* part : tag->body->parts) {
      if (Accepts(*part)) return true;
    }
    return false;
  }
};

struct RayCollector : btCollisionWorld::RayResultCallback {
  const WorldState& state;
  Filter filter;
  btVector3 from, to;
  float length;
  std::vector<std::pair<RaycastHit, uint64_t>>& hits;  // each with its collider's serial

  RayCollector(const WorldState& s, Filter f, btVector3 a, btVector3 b, float len,
               std::vector<std::pair<RaycastHit, uint64_t>>& into)
      : state(s), filter(f), from(a), to(b), length(len), hits(into) {
    // The GJK cast puts hits on rounded shapes (spheres, capsules, hulls) within a hair of the
    // surface; the default one can be a millimetre or two off.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    hits.clear();
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.AcceptsObject(proxy); }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // In a body's compound the part's index arrives as the triangle index.
    int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderEntry* e = state.Resolve(r.m_collisionObject, part);
    if (!e || !filter.Accepts(*e)) return m_closestHitFraction;
    btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    float fraction = r.m_hitFraction;
    // A triangle mesh reports every triangle it crosses: one hit per collider, the nearest.
    for (auto& [hit, serial] : hits) {
      if (serial != e->serial) continue;
      if (fraction * length < hit.distance) Fill(hit, *e, fraction, normal);
      return m_closestHitFraction;
    }
    hits.emplace_back(RaycastHit{}, e->serial);
    Fill(hits.back().first, *e, fraction, normal);
    // Keep the fraction at its start so that every hit along the ray is reported.
    return m_closestHitFraction;
  }

  void Fill(RaycastHit& h, const ColliderEntry& e, float fraction, const btVector3& normal) const {
    h.point = FromBt(from.lerp(to, fraction));
    h.normal = glm::normalize(FromBt(normal));
    h.distance = fraction * length;
    h.collider = e.collider;
    h.body = e.owner ? e.owner->body : nullptr;
  }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  const WorldState& state;
  Filter filter;
  const btCollisionObject* probe;
  std::vector<ColliderEntry*>& found;

  OverlapCollector(const WorldState& s, Filter f, const btCollisionObject* p, std::vector<ColliderEntry*>& into)
      : state(s), filter(f), probe(p), found(into) {
    found.clear();
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.AcceptsObject(proxy); }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                           const btCollisionObjectWrapper* b, int, int indexB) override {
    if (cp.getDistance() > 0) return 0;
    bool probeIsA = a->getCollisionObject() == probe;
    ColliderEntry* e =
        probeIsA ? state.Resolve(b->getCollisionObject(), indexB) : state.Resolve(a->getCollisionObject(), indexA);
    if (e && filter.Accepts(*e) && std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
    return 0;
  }
};

// Nearest first; at equal distances the earlier-made collider.
bool NearerHit(const std::pair<RaycastHit, uint64_t>& a, const std::pair<RaycastHit, uint64_t>& b) {
  if (a.first.distance != b.first.distance) return a.first.distance < b.first.distance;
  return a.second < b.second;
}

Filter MakeFilter(LayerMask mask, QueryTriggers triggers, bool setting) {
  return Filter{mask, triggers == QueryTriggers::UseSetting ? setting : triggers == QueryTriggers::Include};
}

}  // namespace

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                                 QueryTriggers triggers) {
  std::vector<RaycastHit> out;
  RaycastAll(origin, direction, maxDistance, mask, out, triggers);
  return out;
}

void PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                              std::vector<RaycastHit>& hits, QueryTriggers triggers) {
  hits.clear();
  auto& found = CastRay(origin, direction, maxDistance, mask, triggers);
  std::sort(found.begin(), found.end(), NearerHit);
  for (const auto& [hit, serial] : found) hits.push_back(hit);
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, RaycastHit* hit,
                           QueryTriggers triggers) {
  auto& found = CastRay(origin, direction, maxDistance, mask, triggers);
  if (found.empty()) return false;
  if (hit) *hit = std::min_element(found.begin(), found.end(), NearerHit)->first;
  return true;
}

std::vector<std::pair<RaycastHit, uint64_t>>& PhysicsWorld::CastRay(Vec3 origin, Vec3 direction, float maxDistance,
                                                                    LayerMask mask, QueryTriggers triggers) {
  auto& found = state_->rayScratch;
  found.clear();
  float dirLength = glm::length(direction);
  if (!(dirLength > 0) || !std::isfinite(dirLength) || !(maxDistance > 0)) return found;
  float length = std::min(maxDistance, kMaxRayDistance);
  state_->Sync(false);
  btVector3 from = ToBt(origin), to = ToBt(origin + direction / dirLength * length);
  RayCollector collector(*state_, MakeFilter(mask, triggers, queriesHitTriggers), from, to, length, found);
  state_->world.rayTest(from, to, collector);
  return found;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask mask, QueryTriggers triggers) {
  std::vector<Collider*> out;
  OverlapSphere(center, radius, mask, out, triggers);
  return out;
}

void PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask mask, std::vector<Collider*>& found,
                                 QueryTriggers triggers) {
  found.clear();
  if (!(radius >= 0) || !std::isfinite(radius)) return;
  state_->Sync(false);
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCollector collector(*state_, MakeFilter(mask, triggers, queriesHitTriggers), &probe, state_->overlapScratch);
  state_->world.contactTest(&probe, collector);
  auto& entries = collector.found;
  std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->serial < b->serial; });
  for (ColliderEntry* e : entries) found.push_back(e->collider);
}

}  // namespace platform
