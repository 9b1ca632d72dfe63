#include "records/RunRecord.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/core/FileSync.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"

namespace game {

using Json = nlohmann::json;
using platform::Str;

namespace {

// Millimetres are plenty for the ghost, and keep the file short.
double Round3(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

template <typename T>
T Field(const Json& j, const char* name, const std::string& source) {
  if (!j.contains(name)) throw RunRecordError(Str(source, ": no '", name, "'"));
  try {
    return j[name].get<T>();
  } catch (const Json::exception&) {
    throw RunRecordError(Str(source, ": '", name, "' has the wrong type"));
  }
}

}  // namespace

std::optional<platform::Vec3> RunRecord::PathAt(float seconds) const {
  if (path.empty() || seconds < 0) return std::nullopt;
  const float at = seconds / kPathStep;
  const auto i = static_cast<size_t>(at);
  if (i + 1 >= path.size()) {
    if (i + 1 == path.size()) return path.back();
    return std::nullopt;
  }
  return glm::mix(path[i], path[i + 1], at - static_cast<float>(i));
}

Json RunRecord::ToJson() const {
  Json points = Json::array();
  for (const platform::Vec3& p : path) points.push_back({Round3(p.x), Round3(p.y), Round3(p.z)});
  return {
      {"galaxy", galaxy}, {"level", level},     {"ship", ship},     {"colour", colour}, {"sensitivity", sensitivity},
      {"seed", seed},     {"cleared", cleared}, {"frames", frames}, {"time", time},     {"inputs", inputs},
      {"path", points}};
}

RunRecord RunRecord::FromJson(const Json& j, const std::string& source) {
  if (!j.is_object()) throw RunRecordError(source + ": not a recorded run");
  RunRecord r;
  r.galaxy = Field<int>(j, "galaxy", source);
  r.level = Field<int>(j, "level", source);
  r.ship = Field<int>(j, "ship", source);
  r.colour = Field<int>(j, "colour", source);
  r.sensitivity = Field<float>(j, "sensitivity", source);
  r.seed = Field<uint64_t>(j, "seed", source);
  r.cleared = Field<bool>(j, "cleared", source);
  r.frames = Field<uint64_t>(j, "frames", source);
  r.time = Field<float>(j, "time", source);
  if (r.galaxy < 0 || r.level < 0 || !(r.time >= 0) || r.frames == 0)
    throw RunRecordError(source + ": impossible values");
  if (!j.contains("inputs") || !j["inputs"].is_object()) throw RunRecordError(source + ": no 'inputs'");
  r.inputs = j["inputs"];
  for (const Json& p : Field<Json>(j, "path", source)) {
    if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number()) {
      throw RunRecordError(source + ": 'path' must hold points of three numbers");
    }
    r.path.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
  }
  return r;
}

Json RunRecord::ReadDocument(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw RunRecordError(path + ": cannot be opened");
  try {
    return platform::ParseJson(in, path);
  } catch (const platform::JsonFileError& e) {
    throw RunRecordError(e.what());
  }
}

RunRecord RunRecord::ReadFile(const std::string& path) { return FromJson(ReadDocument(path), path); }

bool RunRecord::WriteFile(const std::string& path, const Json& extra) const {
  Json doc = ToJson();
  doc.update(extra);
  const std::string temporary = path + ".writing";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << doc.dump();
    out.flush();
    if (!out) {
      platform::log::Warning(Str("Records: cannot write ", path));
      return false;
    }
  }
  // On disk before the rename, so a power cut leaves the old file or the whole new one.
  if (FILE* f = std::fopen(temporary.c_str(), "rb")) {
    ::fsync(fileno(f));
    std::fclose(f);
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    platform::log::Warning(Str("Records: cannot write ", path, ": ", ec.message()));
    std::filesystem::remove(temporary, ec);
    return false;
  }
  platform::files::RequestSync();
  return true;
}

}  // namespace game
