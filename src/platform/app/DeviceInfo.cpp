/*
 * Answers the game's questions about the device and application from the screen, the build's
 * macros and one state shared by the whole process. RunApplication sets the platform and data
 * folder before it creates the game's world; the device id is worked out only when first asked
 * for, from the folder set by then.
 */
#include "platform/app/DeviceInfo.h"

#include <filesystem>
#include <random>
#include <sstream>

#include "platform/core/AtomicFile.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/render/Screen.h"

namespace platform {
namespace {
struct DeviceState {
  RuntimePlatform platform = RuntimePlatform::Desktop;
  std::string dataDir;
  std::string deviceId;
};
// Built on first use, so it does not depend on the order in which static objects are initialised.
DeviceState& State() {
  static DeviceState s;
  return s;
}

// DeviceId accepts a stored id only at this length of 32; change both together, or each start
// would reject the id saved before.
std::string NewId() {
  std::random_device rd;
  static const char* hex = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) id += hex[rd() % 16];
  return id;
}
}  // namespace

int DeviceInfo::ScreenWidth() { return Screen::Width(); }
int DeviceInfo::ScreenHeight() { return Screen::Height(); }
std::string DeviceInfo::Version() { return QUORVEL_VERSION; }
std::string DeviceInfo::BuildId() {
#ifdef QUORVEL_BUILD_ID
  return QUORVEL_BUILD_ID;
#else
  return std::string(QUORVEL_VERSION) + "-dev";
#endif
}
RuntimePlatform DeviceInfo::Platform() { return State().platform; }
void DeviceInfo::SetPlatform(RuntimePlatform p) { State().platform = p; }

std::string DeviceInfo::DataDir() { return State().dataDir; }

void DeviceInfo::SetDataDir(const std::string& dir) {
  State().dataDir = dir;
  // The cached id belongs to the previous folder; clearing it makes the next DeviceId call look in
  // the new one.
  State().deviceId.clear();
}

// Leaves out untouched for an unknown name, so RunApplication, which ignores the result, stays on
// Desktop.
bool DeviceInfo::ParsePlatform(const std::string& text, RuntimePlatform& out) {
  if (text == "desktop")
    out = RuntimePlatform::Desktop;
  else if (text == "android")
    out = RuntimePlatform::Android;
  else if (text == "ios")
    out = RuntimePlatform::IOS;
  else
    return false;
  return true;
}

const std::string& DeviceInfo::DeviceId() {
  DeviceState& s = State();
  if (!s.deviceId.empty()) return s.deviceId;
  std::string path = s.dataDir.empty() ? std::string() : s.dataDir + "/device-id";
  bool keep = !path.empty();
  if (!path.empty()) {
    try {
      std::optional<std::string> text = ReadWholeFile(path, 256);
      std::istringstream in(text.value_or(""));
      std::string id;
      // Reading with >> drops the newline written after the id. Empty text or a word of another
      // length falls through to a new id, which then replaces the file's content.
      if (in >> id && id.size() == 32) {
        s.deviceId = id;
        return s.deviceId;
      }
    } catch (const JsonFileError& e) {
      // Not a file we wrote (a folder, a FIFO): this run's id is not kept, so nothing is written
      // into whatever it is.
      log::Warning(Str("Device id: ", e.what(), "; a new one is used for this run"));
      keep = false;
    }
  }
  s.deviceId = NewId();
  // The id is already cached, so a failed write still leaves one stable id for this run.
  if (keep) {
    std::error_code ec;
    std::filesystem::create_directories(s.dataDir, ec);
    if (std::string problem = files::WriteWhole(path, s.deviceId + "\n"); !problem.empty())
      log::Warning(Str("Device id: ", path, " ", problem, "; a new one is used at each start"));
  }
  return s.deviceId;
}

}  // namespace platform
