#include "platform/prefs/JsonRecordFile.h"

#include <filesystem>
#include <fstream>

#include "platform/core/FileSync.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/StopRequest.h"

namespace platform {
namespace fs = std::filesystem;

JsonRecordFile::JsonRecordFile(std::string path) : path_(std::move(path)) {
  std::error_code error;
  if (path_.empty() || !fs::exists(path_, error)) return;
  try {
    std::optional<nlohmann::json> read = ReadJsonFile(path_);
    if (read && read->is_object()) {
      values_ = std::move(*read);
      return;
    }
    if (!read) {
      log::Warning(Str("Record ", path_, " cannot be opened; it is left as it is and this run starts afresh"));
      return;
    }
  } catch (const StoppedOnRequest&) {
    throw;
  } catch (const std::exception&) {
    // Damaged: moved aside below.
  }
  std::string aside = path_ + ".damaged";
  for (int n = 2; fs::exists(aside, error); ++n) aside = Str(path_, ".damaged-", n);
  fs::rename(path_, aside, error);
  log::Warning(Str("Record ", path_, " is damaged; it was moved to ", aside, " and the record starts afresh"));
}

bool JsonRecordFile::Set(const std::string& key, nlohmann::json value) {
  values_[key] = std::move(value);
  return Write();
}

bool JsonRecordFile::Write() {
  if (path_.empty()) return true;
  std::error_code error;
  fs::create_directories(fs::path(path_).parent_path(), error);
  const std::string fresh = path_ + ".new";
  {
    std::ofstream out(fresh, std::ios::trunc);
    out << values_.dump(1) << '\n';
    out.flush();
    if (!out) {
      log::Warning(Str("Record ", path_, " could not be written"));
      return false;
    }
  }
  fs::rename(fresh, path_, error);
  if (error) {
    log::Warning(Str("Record ", path_, " could not be replaced: ", error.message()));
    fs::remove(fresh, error);
    return false;
  }
  files::RequestSync();
  return true;
}

}  // namespace platform
