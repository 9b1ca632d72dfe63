// What reading a data file into objects, and writing objects out, keep while they run: the file,
// object and field being read (named by every error), and the references between objects.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace platform {

using Json = nlohmann::json;

// A broken scene, template or level file: names the file, the object and the field.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// State of one file being read into objects; reference fields resolve after the whole tree exists.
class LoadContext {
 public:
  std::string file;
  std::string objectName;
  std::string fieldName;
  // Looked up by parts of reference strings, without copying them.
  struct IdHash {
    using is_transparent = void;
    size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
  };
  std::unordered_map<std::string, SceneObject*, IdHash, std::equal_to<>> ids;
  struct Fixup {
    std::function<void(LoadContext&)> fix;
    std::string objectName, fieldName;  // named again while it runs
  };
  std::vector<Fixup> fixups;
  std::vector<Handle<SceneObject>> externals;  // objects outside a copied tree

  [[noreturn]] void Fail(const std::string& problem) const;
  // Runs `fix` on this context once the whole tree exists (references resolve then), with the
  // object and the field being read now named again for its errors. It runs before the load
  // returns, so it may refer to the JSON being read.
  void AfterReferences(std::function<void(LoadContext&)> fix);
  // Runs the fixes asked for so far, in order, and forgets them.
  void RunFixups();
  // Looks up {"ref": "id"} / {"ref": "id/child/path"} / {"extern": n}; nullptr for JSON null.
  SceneObject* ResolveObject(const Json& value) const;
};

// State of one object tree being written out for copying.
class SaveContext {
 public:
  std::map<const SceneObject*, std::string> ids;
  std::vector<Handle<SceneObject>> externals;
  Json RefTo(const SceneObject* target);
};

}  // namespace platform
