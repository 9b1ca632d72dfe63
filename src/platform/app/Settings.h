// Settings of the build and of the user: ad keys and unit ids, tracking id, measurement host,
// store page address, the platform to emulate. Read from the shipped settings file, then the
// user's own file, then the command line; later sources override earlier ones key by key.
// Keys are dotted paths into the JSON: "ads.appKey".
#pragma once

#include <climits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace platform {

class Settings {
 public:
  static Settings& Get();

  // Merges a JSON file over what is there. Missing file: false (and nothing changes).
  // A file that is not valid JSON throws std::runtime_error naming the file.
  bool MergeFile(const std::string& path);
  void Merge(const nlohmann::json& values);
  void Set(const std::string& dottedKey, nlohmann::json value);
  void Clear();

  bool Has(const std::string& dottedKey) const;
  // A value of the wrong kind (or out of range) gives the fallback, with one warning naming the key.
  std::string GetString(const std::string& dottedKey, const std::string& fallback = "") const;
  int GetInt(const std::string& dottedKey, int fallback = 0, int min = INT_MIN, int max = INT_MAX) const;
  double GetDouble(const std::string& dottedKey, double fallback = 0) const;
  bool GetBool(const std::string& dottedKey, bool fallback = false) const;
  const nlohmann::json& All() const { return values_; }

 private:
  const nlohmann::json* Find(const std::string& dottedKey) const;
  template <typename T>
  T Unusable(const std::string& key, const char* wanted, const T& fallback) const;
  nlohmann::json values_ = nlohmann::json::object();
  mutable std::set<std::string> warned_;
};

}  // namespace platform
