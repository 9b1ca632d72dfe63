/*
 * Loads a JSON object into memory on construction and rewrites the whole file from that copy on
 * each Set, so later outside edits to the file are not picked up.
 */
#include "platform/prefs/JsonRecordFile.h"

#include <filesystem>

#include "platform/core/AtomicFile.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/StopRequest.h"

namespace platform {
namespace fs = std::filesystem;

JsonRecordFile::JsonRecordFile(std::string path) : path_(std::move(path)) {
  std::error_code error;
  if (path_.empty() || !fs::exists(path_, error)) return;
  // Stands when the text parses but its top level is not an object, such as [1, 2].
  std::string why = " (not a JSON object)";
  try {
    std::optional<nlohmann::json> read = ReadJsonFile(path_, file_limits::kSmall);
    if (read && read->is_object()) {
      values_ = std::move(*read);
      return;
    }
    // Failing to open says nothing about the contents, so return before the move aside.
    if (!read) {
      log::Warning(Str("Record ", path_, " cannot be opened; it is left as it is and this run starts afresh"));
      return;
    }
  } catch (const StoppedOnRequest&) {
    // A requested stop is not damage: it leaves the constructor with the file still in place.
    throw;
  } catch (const std::exception& e) {
    // Damaged (or not a file at all): moved aside below.
    why = Str(" (", e.what(), ")");
  }
  std::string aside = path_ + ".damaged";
  // Earlier copies are kept: with .damaged and .damaged-2 taken, this one becomes .damaged-3.
  for (int n = 2; fs::exists(aside, error); ++n) aside = Str(path_, ".damaged-", n);
  fs::rename(path_, aside, error);
  log::Warning(Str("Record ", path_, " is damaged", why, "; it was moved to ", aside, " and the record starts afresh"));
}

bool JsonRecordFile::Set(const std::string& key, nlohmann::json value) {
  values_[key] = std::move(value);
  return Write();
}

bool JsonRecordFile::Write() {
  if (path_.empty()) return true;
  std::error_code error;
  // The result is decided by the write below, not by this call's error.
  fs::create_directories(fs::path(path_).parent_path(), error);
  if (std::string problem = files::WriteWhole(path_, values_.dump(1) + "\n"); !problem.empty()) {
    log::Warning(Str("Record ", path_, " could not be written: ", problem));
    return false;
  }
  return true;
}

}  // namespace platform
