/*
 * Reads template files into shared, constant objects and keeps them in one map for the whole
 * process, keyed by the path as given. Loading a path again hands back the same object, while
 * FromJson results never enter the map. Emptying the map drops only its own references, so a
 * TemplateRef held elsewhere stays valid.
 */
#include "platform/core/Template.h"

#include <fstream>
#include <map>

#include "platform/core/JsonFile.h"

namespace platform {
namespace {
struct TemplateCache {
  std::string root = QUORVEL_SOURCE_ASSETS;
  std::map<std::string, TemplateRef> loaded;
};
TemplateCache& Cache() {
  static TemplateCache cache;
  return cache;
}
}  // namespace

void Templates::SetAssetRoot(const std::string& root) {
  Cache().root = root;
  // Keys are relative to the root, so what was read under the old one must go.
  Cache().loaded.clear();
}
const std::string& Templates::AssetRoot() { return Cache().root; }
void Templates::ClearCache() { Cache().loaded.clear(); }

TemplateRef Templates::Load(const std::string& path) {
  auto& cache = Cache();
  if (auto it = cache.loaded.find(path); it != cache.loaded.end()) return it->second;
  // Refuses ".." anywhere, even inside a name such as "a..b.json".
  if (path.find("..") != std::string::npos || (!path.empty() && path[0] == '/')) {
    throw SceneError(path + ": a template path must stay inside the asset folder");
  }
  auto t = std::make_shared<Template>();
  t->path = path;
  std::optional<Json> read;
  try {
    read = ReadJsonFile(cache.root + "/" + path, file_limits::kAsset, path);
  } catch (const JsonFileError& e) {
    throw SceneError(e.what());
  }
  if (!read) throw SceneError(path + ": template file not found under " + cache.root);
  t->root = std::move(*read);
  if (!t->root.is_object()) throw SceneError(path + ": a template holds one object node");
  // Stored only once every check has passed, so a failed load is tried afresh next time.
  cache.loaded[path] = t;
  return t;
}

TemplateRef Templates::FromJson(const std::string& name, Json root) {
  auto t = std::make_shared<Template>();
  t->path = name;
  t->root = std::move(root);
  return t;
}

void Codec<TemplateRef>::Read(TemplateRef& v, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    v.reset();
    return;
  }
  if (!j.is_string()) ctx.Fail("expected a template path");
  try {
    v = Templates::Load(j.get<std::string>());
  } catch (const SceneError& e) {
    ctx.Fail(e.what());
  }
}

}  // namespace platform
