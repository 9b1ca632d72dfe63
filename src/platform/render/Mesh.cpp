/*
 * Turns mesh descriptions into shared meshes and keeps them in a cache keyed by the description's
 * JSON text. Meshes::Get looks there first, then reads a file, takes inline vertex data or
 * generates a shape; Meshes::Create puts in meshes built by code under a name. New meshes pass
 * through Make, which rejects broken data before Mesh::Set fills in missing attributes, measures
 * the bounds and assigns a version. Generated shapes also get a chain of coarser versions, each
 * cached like any other mesh.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <stdexcept>

#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/render/MeshShapes.h"

namespace platform {
namespace {

std::map<std::string, MeshRef>& Cache() {
  static std::map<std::string, MeshRef> cache;
  return cache;
}

// A description's key in the cache: the description written out. Most meshes are named by a
// plain string ("box"), which is quoted as the writer would without running it.
std::string KeyOf(const Json& description) {
  if (description.is_string()) {
    const std::string& name = description.get_ref<const std::string&>();
    // These are the characters JSON must escape; a name holding one goes through dump() so both
    // paths give the same key. The cast matters where char is signed: UTF-8 bytes would be
    // negative and count as control characters.
    auto escaped = [](char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; };
    if (std::none_of(name.begin(), name.end(), escaped)) return '"' + name + '"';
  }
  // Keys compare as text, so "box" and {"shape": "box"} are cached as two separate meshes.
  return description.dump();
}

MeshRef Make(MeshData data, Json description) {
  if (std::string problem = data.Problem(); !problem.empty()) throw std::invalid_argument("broken mesh: " + problem);
  auto m = std::make_shared<Mesh>();
  m->Set(std::move(data));
  m->description = std::move(description);
  return m;
}

template <typename T, int N>
std::vector<T> ReadVectors(const Json& j, const char* key) {
  std::vector<T> out;
  // A missing list is allowed: it stays empty and Mesh::Set fills in defaults later.
  if (!j.contains(key)) return out;
  if (!j[key].is_array()) throw std::invalid_argument(Str("mesh field '", key, "' must be a list"));
  for (const Json& e : j[key]) {
    // Extra components are ignored: a position [1, 2, 3, 4] reads as (1, 2, 3).
    if (!e.is_array() || e.size() < N) throw std::invalid_argument(Str("mesh field '", key, "' holds a bad entry"));
    T v{};
    // Writes the components through one pointer, so T must hold at least N floats in a row.
    float* f = &v[0];
    for (int i = 0; i < N; ++i) {
      if (!e[static_cast<size_t>(i)].is_number())
        throw std::invalid_argument(Str("mesh field '", key, "' holds a bad entry"));
      f[i] = e[static_cast<size_t>(i)].get<float>();
    }
    out.push_back(v);
  }
  return out;
}

// The description of the same shape with about half the segments, or null when it is already
// as coarse as it should go (or has no segments, like a box).
Json CoarserShape(const Json& description) {
  std::string shape = description.is_string()   ? description.get<std::string>()
                      : description.is_object() ? description.value("shape", std::string())
                                                : std::string();
  struct Defaults {
    const char* shape;
    int segments, rings, sides;
  };
  // These repeat the default arguments in MeshShapes.h and must change with them, or a shape that
  // leaves its counts out would be halved from the wrong number.
  static const Defaults known[] = {{"sphere", 16, 10, 0}, {"cylinder", 16, 0, 0}, {"cone", 16, 0, 0},
                                   {"capsule", 16, 8, 0}, {"torus", 24, 0, 10},   {"saucer", 24, 0, 0}};
  const Defaults* d = nullptr;
  for (const Defaults& k : known) {
    if (shape == k.shape) d = &k;
  }
  if (!d) return nullptr;
  // A plain name becomes an object so that it can carry counts; an object keeps its other fields,
  // such as the radius.
  Json coarse = description.is_object() ? description : Json{{"shape", shape}};
  auto halve = [&](const char* key, int fallback, int floor) {
    int now = coarse.contains(key) && coarse[key].is_number_integer() ? coarse[key].get<int>() : fallback;
    coarse[key] = std::max(floor, now / 2);
    return now / 2 >= floor;
  };
  // Only segments decide when to stop; rings and sides just rest at their floor of 4. A default
  // torus (24 segments, 10 sides) gives 12 and 5, then 6 and 4, and then ends because 3 is below
  // 6. A default sphere has one coarser level, 8 segments by 5 rings.
  if (!halve("segments", d->segments, 6)) return nullptr;
  if (d->rings) halve("rings", d->rings, 4);
  if (d->sides) halve("sides", d->sides, 4);
  return coarse;
}

}  // namespace

// Bounds are taken before the move empties d. The description and coarser mesh stay as they were.
void Mesh::Set(MeshData d) {
  d.FillDefaults();
  bounds = d.LocalBounds();
  data = std::move(d);
  version = Meshes::NextVersion();
}

// One counter serves all meshes, so two different contents never share a number. It starts at 1,
// leaving 0 for a mesh that was never set.
uint64_t Meshes::NextVersion() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

MeshData MeshDataFromJson(const Json& j) {
  if (!j.is_object() || !j.contains("positions")) throw std::invalid_argument("a mesh object needs \"positions\"");
  MeshData m;
  m.positions = ReadVectors<Vec3, 3>(j, "positions");
  m.normals = ReadVectors<Vec3, 3>(j, "normals");
  m.uvs = ReadVectors<Vec2, 2>(j, "uvs");
  for (const Vec4& c : ReadVectors<Vec4, 4>(j, "colors")) m.colors.push_back({c.x, c.y, c.z, c.w});
  if (j.contains("indices")) {
    if (!j["indices"].is_array()) throw std::invalid_argument("mesh field 'indices' must be a list");
    for (const Json& i : j["indices"]) {
      // Parsed text stores whole numbers from 0 as unsigned, but JSON built in code from an int is
      // signed, so both kinds are accepted.
      if (!i.is_number_unsigned() && !(i.is_number_integer() && i.get<int64_t>() >= 0)) {
        throw std::invalid_argument("mesh indices must be whole numbers from 0");
      }
      m.indices.push_back(i.get<uint32_t>());
    }
  } else {
    // Without indices, each three positions in a row form a triangle: six positions give 0 to 5,
    // two triangles.
    for (uint32_t i = 0; i < m.positions.size(); ++i) m.indices.push_back(i);
  }
  if (j.contains("submeshes")) {
    for (const Json& s : j["submeshes"]) {
      if (!s.is_array() || s.size() != 2 || !s[0].is_number_unsigned() || !s[1].is_number_unsigned()) {
        throw std::invalid_argument("a submesh is [first index, index count]");
      }
      m.submeshes.push_back({s[0].get<uint32_t>(), s[1].get<uint32_t>()});
    }
  }
  if (std::string problem = m.Problem(); !problem.empty()) throw std::invalid_argument("broken mesh: " + problem);
  m.faceted = j.value("flat", false);
  return m;
}

// A failure throws before anything is stored under this key, so the next call tries again. Names
// given to Create are found only through the cache; once cleared, such a name is treated as a file
// or shape.
MeshRef Meshes::Get(const Json& description) {
  std::string key = KeyOf(description);
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  MeshRef made;
  if (description.is_string() && description.get<std::string>().ends_with(".json")) {
    std::string path = description.get<std::string>();
    // Refuses ".." anywhere in the path, even within a file name such as "a..b.json".
    if (path.find("..") != std::string::npos || path.starts_with("/")) {
      throw std::invalid_argument(path + ": a mesh path must stay inside the asset folder");
    }
    std::optional<Json> j;
    try {
      j = ReadJsonFile(Templates::AssetRoot() + "/" + path, file_limits::kAsset, path);
    } catch (const JsonFileError& e) {
      throw std::invalid_argument(e.what());
    }
    if (!j) throw std::invalid_argument(path + ": mesh file not found under " + Templates::AssetRoot());
    // The mesh keeps the path as its description, so saving writes the path and not the vertices.
    made = Make(MeshDataFromJson(*j), description);
  } else if (description.is_object() && description.contains("positions")) {
    made = Make(MeshDataFromJson(description), description);
  } else {
    // Make returns a pointer to const, but the object itself was created non-const, so the cast
    // may be used to set coarser before the mesh is shared.
    auto shaped = std::const_pointer_cast<Mesh>(Make(MakeShape(description), description));
    // Get calls itself once per level and ends because the segments halve each time. MakeShape has
    // already accepted the description by now.
    if (Json coarse = CoarserShape(description); !coarse.is_null()) shaped->coarser = Get(coarse);
    made = shaped;
  }
  cache[key] = made;
  return made;
}

// Reusing a name replaces the cached mesh, even a shape such as "box"; earlier holders keep the
// old one.
MeshRef Meshes::Create(const std::string& name, MeshData data) {
  MeshRef made = Make(std::move(data), Json(name));
  Cache()[KeyOf(Json(name))] = made;
  return made;
}

void Meshes::ClearCache() { Cache().clear(); }

void Codec<MeshRef>::Read(MeshRef& v, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    v.reset();
    return;
  }
  try {
    v = Meshes::Get(j);
  } catch (const std::invalid_argument& e) {
    ctx.Fail(e.what());
  }
}

}  // namespace platform
