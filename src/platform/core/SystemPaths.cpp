#include "platform/core/SystemPaths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace platform {

std::string BinaryFolder() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}

std::string UserDataFolder(const std::string& org, const std::string& app) {
#ifdef __EMSCRIPTEN__
  // The page keeps this one folder in its database (IndexedDB) from visit to visit.
  (void)org, (void)app;
  return "/data";
#endif
  std::string folder;
  if (const char* data = std::getenv("XDG_DATA_HOME")) {
    folder = data;
  } else if (const char* home = std::getenv("HOME")) {
    folder = std::string(home) + (std::string(home).ends_with('/') ? "" : "/") + ".local/share";
  } else {
    return {};
  }
  if (!folder.ends_with('/')) folder += '/';
  folder += org.empty() ? app : org + "/" + app;
  // Each missing level is made private to the user.
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string level = folder.substr(0, slash);
    if (mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return {};
    if (slash == std::string::npos) break;
  }
  return folder;
}

}  // namespace platform
