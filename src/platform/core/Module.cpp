// Finding and opening the engine's modules with the dynamic loader.
#include "platform/core/Module.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/SystemPaths.h"

namespace platform::modules {
namespace {

struct Opened {
  std::once_flag once;
  std::atomic<const void*> table = nullptr;
  std::string why;  // when it cannot be opened
  std::atomic<bool> warned = false;
};

std::mutex& Mutex() {
  static std::mutex mutex;
  return mutex;
}

// Entries stay where they are once made, so a module opens without holding the lock on the
// others: a module opening in the background does not hold up another being opened or asked for.
Opened& Entry(const std::string& name) {
  static std::map<std::string, Opened> opened;
  std::lock_guard lock(Mutex());
  return opened[name];
}

// Threads opening modules in the background; the process never exits inside the loader.
struct Background {
  std::mutex mutex;
  std::vector<std::thread> threads;
  ~Background() {
    for (std::thread& t : threads) t.join();
  }
};

Background& BackgroundThreads() {
  static Background background;
  return background;
}

const void* OpenFile(const std::string& file, const std::string& name, std::string& why) {
  const std::string entry = "quorvel_" + name + "_module";
  why = "not found in";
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
  return table;
}

Opened& Opening(const std::string& name) {
  Opened& opened = Entry(name);
  std::call_once(opened.once, [&] { opened.table = OpenFile("libquorvel_" + name + ".so", name, opened.why); });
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

const void* IfOpen(const std::string& name) { return Entry(name).table.load(); }

const void* Open(const std::string& name, const std::string& without) {
  Opened& opened = Opening(name);
  const void* table = opened.table.load();
  if (!table && !opened.warned.exchange(true))
    log::Warning(
        Str("Modules: cannot load the ", name, " module libquorvel_", name, ".so (", opened.why, "); ", without));
  return table;
}

void OpenInBackground(const std::string& name) {
  Entry(name);  // the entries are made before the threads' holder, so they outlive its threads
  Background& background = BackgroundThreads();
  std::lock_guard lock(background.mutex);
  background.threads.emplace_back([name] {
    try {
      Opening(name);
    } catch (const std::exception&) {
      // Left unopened: the first Open tries again, and says why if it fails.
    }
  });
}

}  // namespace platform::modules
