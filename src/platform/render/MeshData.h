// Triangle meshes on the CPU side: vertex attributes, triangle indices and the index ranges of
// submeshes (each drawn with its own material). Procedural shapes and blend shapes produce these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Bounds.h"

namespace platform {

struct SubMesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;  // empty: computed by RecalculateNormals
  std::vector<Vec2> uvs;      // empty: all zero
  std::vector<Color> colors;  // empty: all white
  std::vector<uint32_t> indices;
  std::vector<SubMesh> submeshes;  // empty: one submesh over every index
  // Shade every triangle flat with its own face normal, worked out when drawn, so faceted
  // shapes can share vertices between faces; `normals` then only serve CPU-side users.
  bool faceted = false;

  size_t VertexCount() const { return positions.size(); }
  size_t TriangleCount() const { return indices.size() / 3; }
  // At least one submesh: the listed ones, or all the indices as one.
  std::vector<SubMesh> SubMeshes() const;
  Bounds LocalBounds() const;

  // Per-vertex normals as the area-weighted average of the faces using the vertex.
  void RecalculateNormals();
  // Gives every triangle its own three vertices and its face normal, for CPU-side users that
  // need face normals per vertex (drawing gets the same look from `faceted`).
  void Flatten();
  // Smooth normals that also average across vertices at the same place (seams of a sphere).
  void SmoothNormals();
  // Appends another mesh as a new submesh.
  void AppendSubMesh(const MeshData& other);
  // Fills missing attributes with defaults so every array has one entry per vertex.
  void FillDefaults();
  // Empty when the mesh is sound; otherwise what is wrong with it.
  std::string Problem() const;
};

}  // namespace platform
