// The collider shapes: box, sphere, capsule and mesh. Sizes are in the object's own space and
// grow with its world scale (a sphere or a capsule's radius with the largest scale across it).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider final : public Collider {
 public:
  Vec3 size{1, 1, 1};
  ColliderShape Shape() const override;

  static void Describe(TypeBuilder<BoxCollider>& t);
};

class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;
  ColliderShape Shape() const override;

  static void Describe(TypeBuilder<SphereCollider>& t);
};

class CapsuleCollider final : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;   // end to end, both caps included
  int direction = 1;  // the long axis: 0 X, 1 Y, 2 Z
  ColliderShape Shape() const override;

  static void Describe(TypeBuilder<CapsuleCollider>& t);
};

// A shape from triangle data. Convex: the hull around the vertices, usable on moving bodies.
// Not convex: the triangles themselves, for static level geometry only (on a body the hull is
// used instead). Change the mesh through SetMesh, or call MeshChanged after editing the lists.
class MeshCollider final : public Collider {
 public:
  bool convex = false;
  std::vector<Vec3> vertices;
  std::vector<int> indices;  // three per triangle

  // False (and the collider left without a shape) when there are no vertices, an index is out
  // of range, the index count is not a multiple of three or a vertex is not finite.
  bool SetMesh(std::vector<Vec3> vertices, const std::vector<uint32_t>& indices);
  void MeshChanged() { ++revision_; }
  ColliderShape Shape() const override;

  static void Describe(TypeBuilder<MeshCollider>& t);
 private:
  uint64_t revision_ = 0;
};

}  // namespace platform
