// Surface looks: a base colour lit by the scene's light, an emission colour that glows (and
// blooms) regardless of light, an optional texture. Shared materials live in a library file,
// assets/materials.json: {"hull": {"color": "#334455", "emission": "#00ffcc"}, ...}; data
// files name one ("hull"), describe one inline ({"color": ...}) or adjust one
// ({"base": "hull", "emission": "#ff0000"}).
#pragma once

#include <memory>
#include <string>

#include "platform/core/Registry.h"
#include "platform/render/Image.h"

namespace platform {

struct Material {
  std::string name;            // the library entry this came from; empty when described inline
  Color color{1, 1, 1, 1};     // alpha below 1 draws the surface see-through
  Color emission{0, 0, 0, 1};  // added on top of the lit colour
  float glow = 1;              // how much of the emission spills into the bloom
  ImageRef texture;            // multiplies the colour
  std::string texturePath;     // asset path the texture was read from, for writing the material back
  bool unlit = false;          // colour as is, no light or shade
  bool additive = false;       // adds its colour to what is behind (beams, halos); drawn after solids

  bool Transparent() const { return additive || color.a < 0.999f; }
  bool SameLook(const Material& o) const;
};
using MaterialRef = std::shared_ptr<Material>;

class Materials {
 public:
  // The shared library material of this name (the library file is read on first use), or nullptr.
  static MaterialRef Find(const std::string& name);
  // Adds or replaces a library material.
  static void Define(const std::string& name, const Material& material);
  // Reads a library file of named materials; false (and errors logged) when it cannot.
  static bool LoadLibrary(const std::string& path);
  // Reads library entries from JSON; throws std::invalid_argument.
  static void LoadLibrary(const Json& library);
  // Forgets the library; it is read again from the asset root on next use.
  static void Clear();
  // A name, an inline object or {"base": name, ...changes}. Throws std::invalid_argument.
  static MaterialRef FromJson(const Json& j);
  static Json ToJson(const Material& m);
  // Plain white, lit: what a renderer with no material draws with.
  static MaterialRef Default();
};

template <>
struct Codec<MaterialRef> {
  static constexpr const char* kind = "material";
  static void Read(MaterialRef& v, const Json& j, LoadContext& ctx);
  static Json Write(const MaterialRef& v, SaveContext&) { return v ? Materials::ToJson(*v) : Json(); }
};

}  // namespace platform
