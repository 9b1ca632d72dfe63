// A small JSON record in a file of its own beside the preference store (the player's options and
// the like), so the store keeps only the game's own keys. Read whole when opened; written whole
// and atomically (a new file renamed over the old), so a crash mid-write leaves the old record
// or the new one, never half of each. A damaged file is moved aside with one warning and the
// record starts empty; with an empty path the record lives in memory only.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace platform {

class JsonRecordFile {
 public:
  explicit JsonRecordFile(std::string path);

  // Always a JSON object.
  const nlohmann::json& Values() const { return values_; }
  // Sets one member and writes the record at once; false (with a warning) when the file
  // could not be written: the value still holds for this run.
  bool Set(const std::string& key, nlohmann::json value);
  const std::string& Path() const { return path_; }

 private:
  bool Write();

  std::string path_;
  nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace platform
