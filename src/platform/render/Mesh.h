// Mesh assets: shared, immutable meshes named the way data files name them ("box",
// {"shape": "torus", "segments": 24}, "meshes/hull.json", or a name given in code). The same
// description always yields the same shared mesh, so the GPU holds each shape once.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Registry.h"
#include "platform/render/MeshData.h"

namespace platform {

struct Mesh {
  MeshData data;
  Bounds bounds;         // local, around every vertex
  Json description;      // what data files write to name this mesh
  uint64_t version = 0;  // new for every distinct content; renderers re-upload when it changes
  // The same shape with fewer faces, drawn instead when it covers few pixels (procedural
  // shapes only; null for others).
  std::shared_ptr<const Mesh> coarser;
  // Replaces the content (meshes owned by one component, such as a deformed copy).
  void Set(MeshData d);
};
using MeshRef = std::shared_ptr<const Mesh>;

class Meshes {
 public:
  // A shape name or object, a mesh file path under the asset root ("*.json"), or a name given to
  // Create. Throws std::invalid_argument saying what is wrong.
  static MeshRef Get(const Json& description);
  static MeshRef Shape(const std::string& name) { return Get(Json(name)); }
  // A mesh made in code, known under `name` from now on (copies of objects find it again).
  static MeshRef Create(const std::string& name, MeshData data);
  // Drops cached meshes (tests, asset reloads); meshes still in use stay alive.
  static void ClearCache();
  static uint64_t NextVersion();
};

// A mesh file or an inline mesh object: {"positions": [[x,y,z]...], "indices": [...], "normals",
// "uvs", "colors", "submeshes": [[first, count]...], "flat": true (faceted)}. Throws
// std::invalid_argument.
MeshData MeshDataFromJson(const Json& j);

template <>
struct Codec<MeshRef> {
  static constexpr const char* kind = "mesh";
  static constexpr bool reusable = true;  // one shared, unchanging asset per name
  static void Read(MeshRef& v, const Json& j, LoadContext& ctx);
  static Json Write(const MeshRef& v, SaveContext&) { return v ? v->description : Json(); }
};

}  // namespace platform
