/*
 * Keeps one JSON tree of settings and answers typed lookups by dotted path. Sources are laid over
 * the tree in call order, so whatever is merged or set last wins. The typed getters walk the tree
 * through the same lookup: an absent key gives the fallback silently, while a present but unfit
 * value gives it with a warning. Which keys have been warned about is remembered beside the tree
 * until both are cleared.
 */
#include "platform/app/Settings.h"

#include <climits>
#include <cmath>
#include <stdexcept>

#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"

namespace platform {

Settings& Settings::Get() {
  static Settings settings;
  return settings;
}

bool Settings::MergeFile(const std::string& path) {
  std::optional<nlohmann::json> read = ReadJsonFile(path, file_limits::kSmall);
  if (!read) return false;
  const nlohmann::json& j = *read;
  // Checked before merging because a merge patch that is not an object would replace the whole
  // tree.
  if (!j.is_object()) throw std::runtime_error(path + ": settings must be a JSON object");
  Merge(j);
  return true;
}

// Objects merge key by key, but an array or plain value replaces the old one whole, and a null
// removes its key, so getters fall back again.
void Settings::Merge(const nlohmann::json& values) { values_.merge_patch(values); }

void Settings::Set(const std::string& dottedKey, nlohmann::json value) {
  nlohmann::json* at = &values_;
  size_t start = 0;
  while (true) {
    size_t dot = dottedKey.find('.', start);
    // On the last part `dot` is npos, and the huge length is cut at the string's end: "ads.appKey"
    // gives "ads", then "appKey" from index 4.
    std::string part = dottedKey.substr(start, dot - start);
    if (dot == std::string::npos) {
      (*at)[part] = std::move(value);
      return;
    }
    // A plain value in the middle of the path gives way to an object and is lost.
    if (!(*at)[part].is_object()) (*at)[part] = nlohmann::json::object();
    at = &(*at)[part];
    start = dot + 1;
  }
}

void Settings::Clear() {
  values_ = nlohmann::json::object();
  warned_.clear();
}

const nlohmann::json* Settings::Find(const std::string& dottedKey) const {
  const nlohmann::json* at = &values_;
  size_t start = 0;
  while (true) {
    size_t dot = dottedKey.find('.', start);
    std::string part = dottedKey.substr(start, dot - start);
    if (!at->is_object() || !at->contains(part)) return nullptr;
    at = &(*at)[part];
    if (dot == std::string::npos) return at;
    start = dot + 1;
  }
}

bool Settings::Has(const std::string& dottedKey) const { return Find(dottedKey) != nullptr; }

// Call this only once Find has succeeded for `key`, since the warning dereferences its result. The
// insert succeeds once per key, so repeated reads stay quiet yet still get the fallback.
template <typename T>
T Settings::Unusable(const std::string& key, const char* wanted, const T& fallback) const {
  if (warned_.insert(key).second) {
    log::Warning(Str("Settings: '", key, "' should be ", wanted, ", not ", Find(key)->dump(), "; using ", fallback));
  }
  return fallback;
}

std::string Settings::GetString(const std::string& k, const std::string& fallback) const {
  const nlohmann::json* v = Find(k);
  if (!v) return fallback;
  return v->is_string() ? v->get<std::string>() : Unusable(k, "a string", fallback);
}
int Settings::GetInt(const std::string& k, int fallback, int min, int max) const {
  const nlohmann::json* v = Find(k);
  if (!v) return fallback;
  // Read wide first: a number beyond the type must not wrap round into a plausible one.
  bool whole = v->is_number_integer() && !(v->is_number_unsigned() && v->get<uint64_t>() > INT64_MAX);
  int64_t n = whole ? v->get<int64_t>() : 0;
  // With a range of 1 to 16384, 20000 gives the fallback rather than 16384, and so does 540.0,
  // which JSON holds as a float. The fallback itself is not checked against the range.
  if (!whole || n < min || n > max) return Unusable(k, Str("a whole number from ", min, " to ", max).c_str(), fallback);
  return static_cast<int>(n);
}
double Settings::GetDouble(const std::string& k, double fallback) const {
  const nlohmann::json* v = Find(k);
  if (!v) return fallback;
  // Integers count as numbers here, so a plain 1 is accepted.
  bool usable = v->is_number() && std::isfinite(v->get<double>());
  return usable ? v->get<double>() : Unusable(k, "a finite number", fallback);
}
bool Settings::GetBool(const std::string& k, bool fallback) const {
  const nlohmann::json* v = Find(k);
  if (!v) return fallback;
  return v->is_boolean() ? v->get<bool>() : Unusable(k, "true or false", fallback);
}

}  // namespace platform
