/*
 * Checks, completes and reshapes triangle mesh data held as parallel vertex arrays plus an index
 * list. Problem should pass before the other operations run, since they follow indices without
 * checking them. FillDefaults then brings normals, uvs and colours to the vertex count, which
 * Flatten and AppendSubMesh rely on and therefore call themselves.
 */
#include "platform/render/MeshData.h"

#include <cmath>
#include <map>
#include <tuple>

#include "platform/core/Log.h"

namespace platform {

std::vector<SubMesh> MeshData::SubMeshes() const {
  // An empty list stands for one submesh covering all indices.
  if (!submeshes.empty()) return submeshes;
  return {SubMesh{0, static_cast<uint32_t>(indices.size())}};
}

Bounds MeshData::LocalBounds() const {
  if (positions.empty()) return {};
  // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
  // lies away from it.
  Vec3 lo = positions[0], hi = positions[0];
  for (const Vec3& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Bounds::FromMinMax(lo, hi);
}

void MeshData::RecalculateNormals() {
  normals.assign(positions.size(), Vec3(0));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // Clockwise seen from outside in this left-handed world: (b - a) x (c - a) points outward.
    Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    // The cross product is left unnormalised, so its length, twice the triangle's area, weights
    // larger faces more in the shared normal.
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vec3& n : normals) {
    float len = glm::length(n);
    // Vertices without a usable face, unused or only in zero-area triangles, point up instead of
    // dividing by zero.
    n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
  }
}

void MeshData::SmoothNormals() {
  RecalculateNormals();
  // Vertices at (nearly) the same place share the sum of their normals.
  auto key = [](Vec3 p) {
    // Positions are rounded to 1/10000 of a unit: 0.5 and 0.50001 both give 5000 and count as one
    // place.
    return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
  };
  std::map<std::tuple<long, long, long>, Vec3> sums;
  for (size_t i = 0; i < positions.size(); ++i) sums[key(positions[i])] += normals[i];
  for (size_t i = 0; i < positions.size(); ++i) {
    Vec3 n = sums[key(positions[i])];
    float len = glm::length(n);
    // Opposite normals, as on a two-sided sheet, can cancel out; the vertex then keeps its own.
    normals[i] = len > 1e-12f ? n / len : normals[i];
  }
}

void MeshData::FillDefaults() {
  size_t n = positions.size();
  // Only a wrong count triggers a rebuild, so after moving vertices the old normals stay until
  // RecalculateNormals is called.
  if (normals.size() != n) RecalculateNormals();
  if (uvs.size() != n) uvs.resize(n, Vec2(0));
  if (colors.size() != n) colors.resize(n, Color{});
}

void MeshData::Flatten() {
  FillDefaults();
  MeshData out;
  // Submesh ranges remain valid because the triangles keep their order and number of indices; only
  // vertices are duplicated. A quad with 4 vertices and 6 indices ends up with 6 of each.
  out.submeshes = submeshes;
  out.faceted = faceted;
  out.positions.reserve(indices.size());
  out.uvs.reserve(indices.size());
  out.colors.reserve(indices.size());
  out.normals.reserve(indices.size());
  out.indices.reserve(indices.size());
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    uint32_t t[3] = {indices[i], indices[i + 1], indices[i + 2]};
    Vec3 n = glm::cross(positions[t[1]] - positions[t[0]], positions[t[2]] - positions[t[0]]);
    float len = glm::length(n);
    n = len > 1e-12f ? n / len : normals[t[0]];
    for (uint32_t v : t) {
      out.indices.push_back(static_cast<uint32_t>(out.positions.size()));
      out.positions.push_back(positions[v]);
      out.normals.push_back(n);
      out.uvs.push_back(uvs[v]);
      out.colors.push_back(colors[v]);
    }
  }
  *this = std::move(out);
}

void MeshData::AppendSubMesh(const MeshData& other) {
  FillDefaults();
  // Working on a copy leaves the caller's mesh unchanged and allows a mesh to be appended to
  // itself.
  MeshData o = other;
  o.FillDefaults();
  // The implicit whole-mesh range must be written out now, or SubMeshes would return only the
  // appended part.
  if (submeshes.empty() && !indices.empty()) submeshes.push_back({0, static_cast<uint32_t>(indices.size())});
  // Both offsets are taken before the arrays grow. Appending one 3-vertex triangle to 4 vertices
  // and 6 indices turns 0, 1, 2 into 4, 5, 6 and adds the range {6, 3}.
  auto base = static_cast<uint32_t>(positions.size());
  auto first = static_cast<uint32_t>(indices.size());
  positions.insert(positions.end(), o.positions.begin(), o.positions.end());
  normals.insert(normals.end(), o.normals.begin(), o.normals.end());
  uvs.insert(uvs.end(), o.uvs.begin(), o.uvs.end());
  colors.insert(colors.end(), o.colors.begin(), o.colors.end());
  for (uint32_t i : o.indices) indices.push_back(base + i);
  submeshes.push_back({first, static_cast<uint32_t>(o.indices.size())});
}

std::string MeshData::Problem() const {
  size_t n = positions.size();
  if (indices.size() % 3 != 0) return "the index count is not a multiple of three";
  for (uint32_t i : indices) {
    if (i >= n) return Str("index ", i, " is past the last of ", n, " vertices");
  }
  // Empty optional arrays are accepted because FillDefaults supplies them.
  if (!normals.empty() && normals.size() != n) return "the normal count differs from the vertex count";
  if (!uvs.empty() && uvs.size() != n) return "the uv count differs from the vertex count";
  if (!colors.empty() && colors.size() != n) return "the colour count differs from the vertex count";
  for (const SubMesh& s : submeshes) {
    if (s.firstIndex % 3 != 0 || s.indexCount % 3 != 0 || s.firstIndex + s.indexCount > indices.size()) {
      return "a submesh range lies outside the indices";
    }
  }
  return {};
}

}  // namespace platform
