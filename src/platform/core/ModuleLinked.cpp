// The engine's modules where they are linked into the program (the browser build, which cannot
// open libraries at run time): the build names them in QUORVEL_LINKED_MODULES as X(name) X(name)...
// and each one's entry table is found by its name. A module not linked in is missing, as a file
// that is not there would be.
#include <map>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Module.h"

#define X(name) extern "C" const void* quorvel_##name##_module();
QUORVEL_LINKED_MODULES
#undef X

namespace platform::modules {
namespace {

struct Linked {
  const char* name;
  const void* (*table)();
};

constexpr Linked kLinked[] = {
#define X(name) {#name, quorvel_##name##_module},
    QUORVEL_LINKED_MODULES
#undef X
};

std::map<std::string, const void*>& OpenedModules() {
  static std::map<std::string, const void*> opened;
  return opened;
}

}  // namespace

std::vector<std::string> SearchFolders() { return {}; }

const void* IfOpen(const std::string& name) {
  auto it = OpenedModules().find(name);
  return it == OpenedModules().end() ? nullptr : it->second;
}

const void* Open(const std::string& name, const std::string& without) {
  auto& opened = OpenedModules();
  if (auto it = opened.find(name); it != opened.end()) return it->second;
  const void* table = nullptr;
  for (const Linked& linked : kLinked) {
    if (name == linked.name) table = linked.table();
  }
  if (!table) log::Warning(Str("Modules: the ", name, " module is not part of this build; ", without));
  opened[name] = table;
  return table;
}

}  // namespace platform::modules
