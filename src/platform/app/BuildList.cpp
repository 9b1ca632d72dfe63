/*
 * Reads an edition's scene list from build.json, and the edition's name from the settings. Nothing
 * is cached: each call looks again.
 */
#include "platform/app/BuildList.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/app/Settings.h"

namespace platform {

std::string EditionSetting() { return Settings::Get().GetString("edition", "current"); }

std::vector<std::string> ReadBuildList(const std::string& assetRoot, const std::string& edition) {
  const std::string path = assetRoot + "/scenes/build.json";
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": the build list is missing");
  nlohmann::json j;
  try {
    in >> j;
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(path + ": not valid JSON: " + e.what());
  }
  // "current" is stored under "scenes"; another name is its own key, so "classic" looks up
  // "classic".
  const std::string key = edition == "current" ? "scenes" : edition;
  // A key whose value is not an array counts as an unknown edition.
  if (!j.is_object() || !j.contains(key) || !j[key].is_array()) {
    throw std::invalid_argument("there is no edition '" + edition + "' in " + path);
  }
  std::vector<std::string> files;
  for (const nlohmann::json& n : j[key]) files.push_back(n.get<std::string>());
  return files;
}

}  // namespace platform
