// Turns collider descriptions into Bullet shapes, with the world scale baked in.
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsState.h"

namespace platform::physics_detail {
namespace {

// Floor for box half extents and for sphere and capsule radii, so a zero size or scale still gives
// a shape with some volume.
constexpr float kMinExtent = 1e-3f;
constexpr float kBoxMargin = 0.04f;
constexpr float kHullMargin = 0.01f;

float Largest(float a, float b) { return a > b ? a : b; }

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::unique_ptr<btCollisionShape> MakeBox(const ColliderShape& s, Vec3 scale) {
  // Bullet takes half extents, while size is the full width. The absolute value lets a mirrored
  // (negative) scale through.
  Vec3 half = glm::abs(s.size * scale) * 0.5f;
  half = glm::max(half, Vec3(kMinExtent));
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  // Bullet keeps the margin inside a box, so thin boxes need a thinner one.
  float smallest = std::min(half.x, std::min(half.y, half.z));
  // Half extents of 1, 0.02 and 1 give a margin of 0.01; from 0.08 up the full 0.04 applies.
  box->setMargin(std::min(kBoxMargin, smallest * 0.5f));
  return box;
}

std::unique_ptr<btCollisionShape> MakeCapsule(const ColliderShape& s, Vec3 scale) {
  Vec3 a = glm::abs(scale);
  // An axis outside 0 to 2 falls back to y, which also keeps the indexing below in range.
  int axis = s.axis < 0 || s.axis > 2 ? 1 : s.axis;
  float along = a[axis];
  // The cross-section has to stay round, so the larger of the two other scales counts. With scale
  // (2, 3, 1), axis 1, radius 0.5 and height 2, the radius becomes 1, the full height 6 and the
  // straight part 4. A height under two radii leaves no straight part.
  float across = Largest(a[(axis + 1) % 3], a[(axis + 2) % 3]);
  float radius = std::max(std::abs(s.radius) * across, kMinExtent);
  // Bullet's height is the straight part between the two cap centres.
  float straight = std::max(std::abs(s.height) * along - 2 * radius, 0.0f);
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, straight);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, straight);
  return std::make_unique<btCapsuleShape>(radius, straight);
}

// Must pass before either mesh builder runs, since both index the vertices unchecked. A hull may
// have an empty index list, but a null one is refused for both kinds.
bool CheckMesh(const ColliderShape& s, bool needTriangles, std::string& problem) {
  if (!s.vertices || !s.indices || s.vertices->empty()) {
    problem = "it has no vertices";
    return false;
  }
  for (const Vec3& v : *s.vertices) {
    if (!Finite(v)) {
      problem = "a vertex is not a finite number";
      return false;
    }
  }
  if (needTriangles && (s.indices->empty() || s.indices->size() % 3 != 0)) {
    problem = "its index count is not a positive multiple of three";
    return false;
  }
  for (int i : *s.indices) {
    if (i < 0 || static_cast<size_t>(i) >= s.vertices->size()) {
      problem = Str("index ", i, " is outside its ", s.vertices->size(), " vertices");
      return false;
    }
  }
  return true;
}

std::unique_ptr<btCollisionShape> MakeHull(const ColliderShape& s, Vec3 scale, std::string& problem) {
  if (!CheckMesh(s, false, problem)) return nullptr;
  auto hull = std::make_unique<btConvexHullShape>();
  // Only the vertices the triangles use, when there are triangles.
  if (s.indices->empty()) {
    // False puts off the bounds update for each point; recalcLocalAabb below does it once for all
    // of them.
    for (const Vec3& v : *s.vertices) hull->addPoint(ToBt(v * scale), false);
  } else {
    for (int i : *s.indices) hull->addPoint(ToBt((*s.vertices)[static_cast<size_t>(i)] * scale), false);
  }
  hull->recalcLocalAabb();
  btVector3 lo, hi;
  hull->getAabb(btTransform::getIdentity(), lo, hi);
  if ((hi - lo).length() < kMinExtent) {
    problem = "its vertices are all at one point";
    return nullptr;
  }
  // Vertices shared by several triangles were added once per use; this reduces the points to the
  // corners of the hull.
  hull->optimizeConvexHull();
  hull->setMargin(kHullMargin);
  return hull;
}

std::unique_ptr<btCollisionShape> MakeTriangles(ColliderEntry& e, const ColliderShape& s, Vec3 scale,
                                                std::string& problem) {
  if (!CheckMesh(s, true, problem)) return nullptr;
  // Bullet reads the caller's arrays instead of copying them, so scaled copies are kept in the
  // entry. They must stay unchanged for as long as the shape is in use, and any old shape reading
  // them must already be out of the world.
  e.meshVertices.clear();
  e.meshVertices.reserve(s.vertices->size() * 3);
  for (const Vec3& v : *s.vertices) {
    Vec3 w = v * scale;
    e.meshVertices.insert(e.meshVertices.end(), {w.x, w.y, w.z});
  }
  e.meshIndices = *s.indices;
  btIndexedMesh mesh;
  // Twelve indices make four triangles. The strides below are in bytes, for tightly packed
  // triples.
  mesh.m_numTriangles = static_cast<int>(e.meshIndices.size() / 3);
  mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(e.meshIndices.data());
  mesh.m_triangleIndexStride = 3 * sizeof(int);
  mesh.m_numVertices = static_cast<int>(s.vertices->size());
  mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(e.meshVertices.data());
  mesh.m_vertexStride = 3 * sizeof(float);
  mesh.m_indexType = PHY_INTEGER;
  mesh.m_vertexType = PHY_FLOAT;
  e.meshArray = std::make_unique<btTriangleIndexVertexArray>();
  // The descriptor itself is copied, so the local may go; the arrays it points to may not.
  e.meshArray->addIndexedMesh(mesh, PHY_INTEGER);
  // The tree over the triangles is built here from the current vertices, so a new scale or mesh
  // needs a new shape. The entry owns the array and must keep it alive beside the shape.
  return std::make_unique<btBvhTriangleMeshShape>(e.meshArray.get(), true);
}

}  // namespace

// The centre is checked here but not built into the shape: ColliderPose adds it when the collider
// is placed. The entry's mesh lists change only on the triangle path.
std::unique_ptr<btCollisionShape> BuildShape(ColliderEntry& e, const ColliderShape& s, Vec3 scale, bool forBody,
                                             std::string& problem) {
  if (!Finite(scale) || !Finite(s.center) || !Finite(s.size) || !std::isfinite(s.radius) || !std::isfinite(s.height)) {
    problem = "a size or the scale is not a finite number";
    return nullptr;
  }
  switch (s.kind) {
    case ColliderShape::Kind::Box: return MakeBox(s, scale);
    case ColliderShape::Kind::Sphere: {
      Vec3 a = glm::abs(scale);
      // A sphere cannot become an ellipsoid, so the largest scale wins: radius 0.5 at scale (1,
      // -3, 2) gives 1.5.
      float r = std::abs(s.radius) * Largest(a.x, Largest(a.y, a.z));
      return std::make_unique<btSphereShape>(std::max(r, kMinExtent));
    }
    case ColliderShape::Kind::Capsule: return MakeCapsule(s, scale);
    case ColliderShape::Kind::ConvexMesh: return MakeHull(s, scale, problem);
    case ColliderShape::Kind::TriangleMesh:
      // Bullet cannot move triangle soups; on a body the hull stands in.
      return forBody ? MakeHull(s, scale, problem) : MakeTriangles(e, s, scale, problem);
  }
  problem = "unknown shape";
  return nullptr;
}

}  // namespace platform::physics_detail
