// The collider shapes: box, sphere, capsule and mesh. Sizes are in the object's own space and
// grow with its world scale (a sphere or a capsule's radius with the largest scale across it).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider final : public Collider {
 public:
  Vec3 Size() const { return size; }
  void SetSize(Vec3 s) { Change(size, s); }
  ColliderShape Shape() const override;

  static void Describe(TypeBuilder<BoxCollider>& t);

 private:
  Vec3 size{1, 1, 1};
};

class SphereCollider final : public Collider {
 public:
  float Radius() const { return radius; }
  void SetRadius(float r) { Change(radius, r); }
  ColliderShape Shape() const override;

  static void Describe(TypeBuilder<SphereCollider>& t);

 private:
  float radius = 0.5f;
};

class CapsuleCollider final : public Collider {
 public:
  float Radius() const { return radius; }
  void SetRadius(float r) { Change(radius, r); }
  float Height() const { return height; }  // end to end, both caps included
  void SetHeight(float h) { Change(height, h); }
  int Direction() const { return direction; }  // the long axis: 0 X, 1 Y, 2 Z
  void SetDirection(int axis) { Change(direction, axis); }
  ColliderShape Shape() const override;

  static void Describe(TypeBuilder<CapsuleCollider>& t);

 private:
  float radius = 0.5f;
  float height = 2;
  int direction = 1;
};

// A shape from triangle data. Convex: the hull around the vertices, usable on moving bodies.
// Not convex: the triangles themselves, for static level geometry only (on a body the hull is
// used instead).
class MeshCollider final : public Collider {
 public:
  bool Convex() const { return convex; }
  void SetConvex(bool c) { Change(convex, c); }
  const std::vector<Vec3>& Vertices() const { return vertices; }
  const std::vector<int>& Indices() const { return indices; }  // three per triangle

  // False (and the collider left without a shape) when there are no vertices, an index is out
  // of range, the index count is not a multiple of three or a vertex is not finite.
  bool SetMesh(std::vector<Vec3> vertices, const std::vector<uint32_t>& indices);
  ColliderShape Shape() const override;

  static void Describe(TypeBuilder<MeshCollider>& t);

 private:
  bool convex = false;
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  uint64_t revision_ = 0;  // a new mesh is a new shape even at the same list addresses and sizes
};

}  // namespace platform
