#include "platform/app/Settings.h"

#include <fstream>
#include <stdexcept>

namespace platform {

Settings& Settings::Get() {
  static Settings settings;
  return settings;
}

bool Settings::MergeFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  nlohmann::json j;
  try {
    in >> j;
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(path + ": not valid JSON: " + e.what());
  }
  if (!j.is_object()) throw std::runtime_error(path + ": settings must be a JSON object");
  Merge(j);
  return true;
}

void Settings::Merge(const nlohmann::json& values) { values_.merge_patch(values); }

void Settings::Set(const std::string& dottedKey, nlohmann::json value) {
  nlohmann::json* at = &values_;
  size_t start = 0;
  while (true) {
    size_t dot = dottedKey.find('.', start);
    std::string part = dottedKey.substr(start, dot - start);
    if (dot == std::string::npos) {
      (*at)[part] = std::move(value);
      return;
    }
    if (!(*at)[part].is_object()) (*at)[part] = nlohmann::json::object();
    at = &(*at)[part];
    start = dot + 1;
  }
}

void Settings::Clear() { values_ = nlohmann::json::object(); }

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

std::string Settings::GetString(const std::string& k, const std::string& fallback) const {
  const nlohmann::json* v = Find(k);
  return v && v->is_string() ? v->get<std::string>() : fallback;
}
int Settings::GetInt(const std::string& k, int fallback) const {
  const nlohmann::json* v = Find(k);
  return v && v->is_number_integer() ? v->get<int>() : fallback;
}
double Settings::GetDouble(const std::string& k, double fallback) const {
  const nlohmann::json* v = Find(k);
  return v && v->is_number() ? v->get<double>() : fallback;
}
bool Settings::GetBool(const std::string& k, bool fallback) const {
  const nlohmann::json* v = Find(k);
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}

}  // namespace platform
