/*
 * Keeps named materials in one process-wide table and turns JSON into materials and back. Lookups
 * and definitions go through EnsureLoaded first, which reads materials.json from the asset root
 * when nothing is loaded or the root has changed. Library entries and inline descriptions alike
 * start from a copy of their base, if they name one, and Apply then overwrites the fields they
 * mention. A plain name yields the table's own shared object, an inline description a fresh one.
 * Bad descriptions travel as std::invalid_argument until LoadLibrary logs them or the codec passes
 * them to its load context.
 */
#include "platform/render/Material.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/render/ImageFile.h"

namespace platform {
namespace {

struct Library {
  std::map<std::string, MaterialRef> entries;
  std::string loadedRoot;  // asset root whose materials.json was read, to notice a changed root
  bool loaded = false;
};
Library& Lib() {
  static Library lib;
  return lib;
}

void EnsureLoaded() {
  Library& lib = Lib();
  if (lib.loaded && lib.loadedRoot == Templates::AssetRoot()) return;
  // Set before reading, because LoadLibrary comes back here through Find and Define and would
  // otherwise recurse without end. A missing or broken file is therefore not tried again until
  // Clear or a change of root.
  lib.loaded = true;
  lib.loadedRoot = Templates::AssetRoot();
  std::string path = lib.loadedRoot + "/materials.json";
  if (std::filesystem::exists(path)) Materials::LoadLibrary(path);
}

Color ReadColor(const Json& j, const char* key) {
  Color c;
  LoadContext ctx;
  ctx.file = "material";
  ctx.fieldName = key;
  try {
    Codec<Color>::Read(c, j, ctx);
  } catch (const SceneError& e) {
    // Codec<MaterialRef>::Read catches std::invalid_argument, so a bad colour has to arrive as
    // that type too.
    throw std::invalid_argument(e.what());
  }
  return c;
}

// Touches only the fields j mentions, so values copied from a base survive. The type checks are
// part of the conditions: {"glow": "high"} matches no branch and ends in the throw, as a misspelt
// key does. A throw can leave m half changed; callers pass an object they drop on failure.
void Apply(Material& m, const Json& j) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const Json& v = it.value();
    if (k == "base") continue;
    if (k == "color") {
      m.color = ReadColor(v, "color");
    } else if (k == "emission") {
      m.emission = ReadColor(v, "emission");
    } else if (k == "glow" && v.is_number()) {
      m.glow = v.get<float>();
    } else if (k == "unlit" && v.is_boolean()) {
      m.unlit = v.get<bool>();
    } else if (k == "additive" && v.is_boolean()) {
      m.additive = v.get<bool>();
    } else if (k == "texture" && (v.is_string() || v.is_null())) {
      // null or "" removes a texture inherited from the base.
      m.texturePath = v.is_string() ? v.get<std::string>() : "";
      m.texture = m.texturePath.empty() ? nullptr : LoadTexture(m.texturePath);
    } else {
      throw std::invalid_argument("material field '" + k + "' is unknown or of the wrong type");
    }
  }
}

}  // namespace

// Textures compare by pointer, which suits files because LoadTexture shares one image per path.
// The name does not count.
bool Material::SameLook(const Material& o) const {
  return color == o.color && emission == o.emission && glow == o.glow && texture == o.texture && unlit == o.unlit &&
         additive == o.additive;
}

MaterialRef Materials::Find(const std::string& name) {
  EnsureLoaded();
  auto& e = Lib().entries;
  auto it = e.find(name);
  return it == e.end() ? nullptr : it->second;
}

void Materials::Define(const std::string& name, const Material& material) {
  EnsureLoaded();
  auto& slot = Lib().entries[name];
  // Keep the shared object: renderers holding it see the new look.
  if (!slot) slot = std::make_shared<Material>();
  *slot = material;
  // The assignment also copied the source's name, which for an entry built on a base is the base's
  // name.
  slot->name = name;
}

bool Materials::LoadLibrary(const std::string& path) {
  try {
    std::optional<Json> read = ReadJsonFile(path, file_limits::kAsset);
    if (!read) {
      log::Error("material library '" + path + "' cannot be opened");
      return false;
    }
    // Entries defined before a bad one stay in the library even though the result is false.
    LoadLibrary(*read);
  } catch (const std::exception& e) {
    log::Error("material library '" + path + "': " + e.what());
    return false;
  }
  return true;
}

void Materials::LoadLibrary(const Json& library) {
  if (!library.is_object()) throw std::invalid_argument("a material library maps names to materials");
  // Entries may build on each other ({"base": ...}); read in order of mention is not enough,
  // so resolve bases first by reading each entry on demand.
  std::map<std::string, bool> visiting;
  std::function<void(const std::string&)> read = [&](const std::string& name) {
    // The mark covers entries still being read. With a based on b and b on a, reading a marks a,
    // then b, then meets a again and throws instead of recursing forever.
    if (visiting[name]) throw std::invalid_argument("material '" + name + "' is its own base");
    visiting[name] = true;
    const Json& j = library[name];
    if (!j.is_object()) throw std::invalid_argument("material '" + name + "' must be an object");
    Material m;
    if (j.contains("base")) {
      if (!j["base"].is_string()) throw std::invalid_argument("material '" + name + "': base must be a name");
      std::string base = j["base"].get<std::string>();
      // A base in the same library is read first, wherever it stands; otherwise Find looks among
      // materials defined earlier. Such a base is read again at its own turn, which refills the
      // same shared object.
      if (library.contains(base)) read(base);
      MaterialRef b = Find(base);
      if (!b) throw std::invalid_argument("material '" + name + "': unknown base '" + base + "'");
      m = *b;
    }
    Apply(m, j);
    Define(name, m);
    visiting[name] = false;
  };
  // The asset root's own file goes in first, so entries given here replace its entries of the same
  // name.
  EnsureLoaded();
  for (auto it = library.begin(); it != library.end(); ++it) read(it.key());
}

// Holders keep their old materials alive, but entries read later are new objects, so those holders
// no longer see redefinitions.
void Materials::Clear() {
  Lib().entries.clear();
  Lib().loaded = false;
}

MaterialRef Materials::FromJson(const Json& j) {
  if (j.is_string()) {
    MaterialRef m = Find(j.get<std::string>());
    if (!m) throw std::invalid_argument("no material named '" + j.get<std::string>() + "' in the material library");
    return m;
  }
  if (!j.is_object()) throw std::invalid_argument("a material is a library name or an object");
  auto m = std::make_shared<Material>();
  if (j.contains("base")) {
    if (!j["base"].is_string()) throw std::invalid_argument("a material's base must be a library name");
    // Copying the base brings its name along, which is how ToJson later knows what to write as
    // "base".
    MaterialRef base = Find(j["base"].get<std::string>());
    if (!base)
      throw std::invalid_argument("no material named '" + j["base"].get<std::string>() + "' in the material library");
    *m = *base;
  }
  Apply(*m, j);
  return m;
}

// An unchanged library material is written as its bare name. One that differs, say "hull" with
// another glow, becomes {"base": "hull", ...} with its colours, glow and flags spelt out, so later
// edits to those in hull do not reach it. Without a library entry of that name there is no "base".
Json Materials::ToJson(const Material& m) {
  MaterialRef lib = m.name.empty() ? nullptr : Find(m.name);
  if (lib && lib->SameLook(m)) return m.name;
  SaveContext ctx;
  Json out = Json::object();
  if (lib) out["base"] = m.name;
  out["color"] = Codec<Color>::Write(m.color, ctx);
  out["emission"] = Codec<Color>::Write(m.emission, ctx);
  out["glow"] = m.glow;
  out["unlit"] = m.unlit;
  out["additive"] = m.additive;
  if (!m.texturePath.empty()) out["texture"] = m.texturePath;
  return out;
}

// One object shared by all callers and kept outside the library, so Clear leaves it alone;
// changing it changes it for everyone.
MaterialRef Materials::Default() {
  static MaterialRef m = std::make_shared<Material>();
  return m;
}

void Codec<MaterialRef>::Read(MaterialRef& v, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    v.reset();
    return;
  }
  try {
    v = Materials::FromJson(j);
  } catch (const std::invalid_argument& e) {
    ctx.Fail(e.what());
  }
}

}  // namespace platform
