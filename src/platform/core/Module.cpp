// Finding and opening the engine's modules with the dynamic loader.
#include "platform/core/Module.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/core/SystemPaths.h"

namespace platform::modules {
namespace {

struct Opened {
  const void* table = nullptr;
};

std::mutex& Mutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, Opened>& OpenedModules() {
  static std::map<std::string, Opened> opened;
  return opened;
}

}  // namespace

std::vector<std::string> SearchFolders() {
  if (const char* only = std::getenv("QUORVEL_MODULE_DIR")) return {only};
  std::vector<std::string> folders;
  if (std::string binary = BinaryFolder(); !binary.empty()) {
    folders.push_back(binary);
    folders.push_back(binary + "/../" + QUORVEL_INSTALLED_MODULES);
  }
  folders.push_back(QUORVEL_BUILD_MODULES);
  return folders;
}

const void* IfOpen(const std::string& name) {
  std::lock_guard lock(Mutex());
  auto it = OpenedModules().find(name);
  return it == OpenedModules().end() ? nullptr : it->second.table;
}

const void* Open(const std::string& name, const std::string& without) {
  std::lock_guard lock(Mutex());
  auto& opened = OpenedModules();
  if (auto it = opened.find(name); it != opened.end()) return it->second.table;

  const std::string file = "libquorvel_" + name + ".so";
  const std::string entry = "quorvel_" + name + "_module";
  std::string why = "not found in";
  const void* table = nullptr;
  for (const std::string& folder : SearchFolders()) {
    const std::string path = (std::filesystem::path(folder) / file).lexically_normal().string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      why += " " + folder;
      continue;
    }
    // Local: each module's libraries stay its own; the engine reaches them through the table only.
    // Lazy: a module's calls into the engine (the display module's into Input, World, Screen) are
    // bound when first made, so a program that never reaches them (a render bench without input)
    // need not link them.
    void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
      why = dlerror();
      break;
    }
    auto* get = reinterpret_cast<const void* (*)()>(dlsym(handle, entry.c_str()));
    if (!get) {
      why = path + " has no " + entry;
      break;
    }
    table = get();
    break;
  }
  if (!table) log::Warning(Str("Modules: cannot load the ", name, " module ", file, " (", why, "); ", without));
  opened[name].table = table;
  return table;
}

}  // namespace platform::modules
