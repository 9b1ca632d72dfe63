// The shape descriptions of the concrete colliders.
#include "platform/physics/ColliderShapes.h"

#include "platform/core/Registry.h"

#include <cmath>
#include <limits>

namespace platform {

ColliderShape BoxCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.isTrigger = IsTrigger();
  s.center = Center();
  s.size = size;
  return s;
}

ColliderShape SphereCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.isTrigger = IsTrigger();
  s.center = Center();
  s.radius = radius;
  return s;
}

ColliderShape CapsuleCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.isTrigger = IsTrigger();
  s.center = Center();
  s.radius = radius;
  s.height = height;
  // Must be 0, 1 or 2: WorldBounds uses it as an index into a Vec3.
  s.axis = direction;
  return s;
}

// Checks everything before touching the members, so a mesh is taken whole or not at all. An empty
// index list passes, since 0 % 3 is 0.
bool MeshCollider::SetMesh(std::vector<Vec3> newVertices, const std::vector<uint32_t>& newIndices) {
  bool ok = !newVertices.empty() && newIndices.size() % 3 == 0;
  for (const Vec3& v : newVertices) ok = ok && std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
  // With 4 vertices the highest index allowed is 3; the int limit keeps the narrowing copy into
  // indices from changing a value.
  for (uint32_t i : newIndices)
    ok = ok && i < newVertices.size() && i <= static_cast<uint32_t>(std::numeric_limits<int>::max());
  if (ok) {
    vertices = std::move(newVertices);
    indices.assign(newIndices.begin(), newIndices.end());
  } else {
    vertices.clear();
    indices.clear();
  }
  // Raised on failure too, so the emptied mesh also counts as a new shape. It must come before
  // ShapeChanged, which may lead to Shape() being read.
  ++revision_;
  ShapeChanged();
  return ok;
}

ColliderShape MeshCollider::Shape() const {
  ColliderShape s;
  s.kind = convex ? ColliderShape::Kind::ConvexMesh : ColliderShape::Kind::TriangleMesh;
  s.isTrigger = IsTrigger();
  s.center = Center();
  // Borrowed, not copied: the description must not outlive this collider, and the next SetMesh
  // changes what these pointers show.
  s.vertices = &vertices;
  s.indices = &indices;
  s.meshRevision = revision_;
  s.vertexCount = vertices.size();
  s.indexCount = indices.size();
  return s;
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
  DescribeCollider(t);
  QUORVEL_FIELDS(t, size);
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
  DescribeCollider(t);
  QUORVEL_FIELDS(t, radius);
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
  DescribeCollider(t);
  QUORVEL_FIELDS(t, radius, height, direction);
}

// revision_ is left out, being only a running count of this instance's SetMesh calls.
void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) {
  DescribeCollider(t);
  QUORVEL_FIELDS(t, convex, vertices, indices);
}

}  // namespace platform
