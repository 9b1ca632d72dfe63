// Templates: object trees kept as data (a file in the scene format holding one root object)
// that copies are made from. Loaded once and shared.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Registry.h"

namespace platform {

struct CompiledNode;  // see SceneBuilder.cpp

struct Template {
  std::string path;  // relative to the asset root, e.g. "templates/ships/dart.json"
  Json root;         // one object node
  // The root compiled by its first build (as a copy of its own, or into an existing object),
  // so that later copies look nothing up again.
  mutable std::shared_ptr<const CompiledNode> compiled, compiledInto;
};
using TemplateRef = std::shared_ptr<const Template>;

class Templates {
 public:
  // Loads (or returns the cached) template at `path` under the asset root; throws SceneError.
  static TemplateRef Load(const std::string& path);
  // A template made in code (tests, generated content).
  static TemplateRef FromJson(const std::string& name, Json root);
  static void SetAssetRoot(const std::string& root);
  static const std::string& AssetRoot();
  static void ClearCache();
};

template <>
struct Codec<TemplateRef> {
  static constexpr const char* kind = "template";
  static constexpr bool reusable = true;  // one shared, unchanging asset per name
  static void Read(TemplateRef& v, const Json& j, LoadContext& ctx);
  static Json Write(const TemplateRef& v, SaveContext&) { return v ? Json(v->path) : Json(); }
};

}  // namespace platform
