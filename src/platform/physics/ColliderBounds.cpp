/*
 * Works out a world-axis box from a collider's Shape() and its object's transform at the moment of
 * the call, keeping no state. Boxes and capsules become a local box for Carry, spheres need only
 * centre and radius, and meshes are taken vertex by vertex.
 */
#include "platform/physics/ColliderBounds.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace platform {
namespace {

// The world box of a local box, corners carried through the object's full pose and scale.
Bounds Carry(const Transform& t, Vec3 centre, Vec3 half) {
  const Mat4 m = t.LocalToWorld();
  Vec3 lo(1e30f), hi(-1e30f);
  for (int i = 0; i < 8; ++i) {
    Vec3 corner = centre + Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
    Vec3 w = Vec3(m * Vec4(corner, 1));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return Bounds::FromMinMax(lo, hi);
}

}  // namespace

Bounds WorldBounds(const Collider& collider) {
  const ColliderShape s = collider.Shape();
  const Transform& t = collider.transform();
  switch (s.kind) {
    case ColliderShape::Kind::Box: return Carry(t, s.center, s.size * 0.5f);
    case ColliderShape::Kind::Sphere: {
      const Vec3 scale = glm::abs(t.LossyScale());
      // Radius 0.5 under scale (1, -3, 2) gives r = 1.5, a box 3 wide; rotation cannot change it.
      const float r = s.radius * std::max({scale.x, scale.y, scale.z});
      return {t.TransformPoint(s.center), Vec3(2 * r)};
    }
    case ColliderShape::Kind::Capsule: {
      Vec3 half(s.radius);
      // Height 0.6 with radius 0.5 still gives 0.5, as the caps alone reach that far.
      half[s.axis] = std::max(s.height * 0.5f, s.radius);
      return Carry(t, s.center, half);
    }
    case ColliderShape::Kind::ConvexMesh:
    case ColliderShape::Kind::TriangleMesh: break;
  }
  // With no vertices the loop below would leave lo above hi, an inside-out box.
  if (!s.vertices || s.vertices->empty()) return {t.Position(), Vec3(0)};
  Vec3 lo(1e30f), hi(-1e30f);
  for (const Vec3& v : *s.vertices) {
    Vec3 w = t.TransformPoint(v);
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return Bounds::FromMinMax(lo, hi);
}

}  // namespace platform
