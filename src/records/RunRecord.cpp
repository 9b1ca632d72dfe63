/*
 * Turns a run into JSON text and back, and finds places on its path. Text writes the fields by
 * hand in sorted key order, and both ToJson and WriteFile build on it. ReadFile goes through
 * ReadDocument to FromJson, which checks types and ranges before it returns a record. Reading
 * problems are thrown as RunRecordError, while a failed write is logged and returned as false. A
 * new field needs its sorted place in Text as well as a line in FromJson.
 */
#include "records/RunRecord.h"

#include <cmath>
#include <limits>
#include <string_view>
#include <type_traits>

#include "platform/core/AtomicFile.h"
#include "platform/core/JsonFile.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"

namespace game {

using Json = nlohmann::json;
using platform::Str;

namespace {

// Millimetres are plenty for the ghost, and keep the file short.
double Round3(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

// The library converts any number to any number type, wrapping or cutting what does not fit: a
// count of -1 would read as billions. A field must hold a value of its own type, whole.
template <typename T>
bool Fits(const Json& v) {
  // bool and uint64_t are integral types too, so their branches must stay ahead of the general
  // integer one.
  if constexpr (std::is_same_v<T, bool>) {
    return v.is_boolean();
  } else if constexpr (std::is_same_v<T, uint64_t>) {
    // Passes only whole numbers stored as unsigned, over the full 64 bits; -1 and 5.0 are refused.
    return v.is_number_unsigned();
  } else if constexpr (std::is_integral_v<T>) {
    // Compared as unsigned first, because a value above the int64_t range would wrap to a negative
    // in the signed test below. For an int, 3000000000 is refused here.
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
    return v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<T>::lowest() &&
           v.get<int64_t>() <= std::numeric_limits<T>::max();
  } else if constexpr (std::is_floating_point_v<T>) {
    // Tested after the conversion: 1e300 is finite as a double but not as a float.
    return v.is_number() && std::isfinite(v.get<T>());
  } else {
    return true;
  }
}

template <typename T>
T Field(const Json& j, const char* name, const std::string& source) {
  // Must come before the lookup, since indexing a const document with a missing key is undefined.
  if (!j.contains(name)) throw RunRecordError(Str(source, ": no '", name, "'"));
  try {
    // This error passes the handler below untouched, as it is not one of the library's own
    // exceptions.
    if (!Fits<T>(j[name])) throw RunRecordError(Str(source, ": '", name, "' has the wrong type"));
    return j[name].get<T>();
  } catch (const Json::exception&) {
    throw RunRecordError(Str(source, ": '", name, "' has the wrong type"));
  }
}

}  // namespace

std::optional<platform::Vec3> RunRecord::PathAt(float seconds) const {
  if (path.empty() || seconds < 0) return std::nullopt;
  // At 0.12 s this gives 2.4, so i is 2 and the result lies 0.4 of the way from point 2 to point
  // 3.
  const float at = seconds / kPathStep;
  const auto i = static_cast<size_t>(at);
  if (i + 1 >= path.size()) {
    // From the last sample on there is nothing to glide towards, so the ghost holds that point for
    // one more step before the path counts as over.
    if (i + 1 == path.size()) return path.back();
    return std::nullopt;
  }
  return glm::mix(path[i], path[i + 1], at - static_cast<float>(i));
}

std::string RunRecord::Text(const Json& extra) const {
  using platform::json_text::AppendNumber;
  std::string text;
  text.reserve(256 + (inputsText.empty() ? 0 : inputsText.size()) + path.size() * 28);
  // Written straight out, in the order the library sorts a document's keys, with those of
  // `extra` in their places (replacing a field of the same name): the library's own text for
  // the document, without building it (a run ends with thousands of nodes of input and path).
  static const Json kNothing = Json::object();
  const Json& more = extra.is_object() ? extra : kNothing;
  // The two key sequences are merged: `next` walks the sorted keys of `extra` while the calls to
  // `field` below walk the run's.
  auto next = more.items().begin();
  const auto end = more.items().end();
  bool first = true;
  auto key = [&](std::string_view name) {
    text += first ? '{' : ',';
    first = false;
    platform::json_text::AppendString(text, name);
    text += ':';
  };
  auto field = [&](std::string_view name, auto&& write) {
    // First writes the extra keys that sort before this field: with "medal" in `extra`, the call
    // for "path" puts it out right after "level". This works only while the calls come in
    // ascending key order.
    for (; next != end && std::string_view(next.key()) < name; ++next) {
      key(next.key());
      text += next.value().dump();
    }
    key(name);
    if (next != end && std::string_view(next.key()) == name) {
      text += next.value().dump();
      ++next;
    } else {
      write();
    }
  };
  field("cleared", [&] { text += cleared ? "true" : "false"; });
  field("colour", [&] { AppendNumber(text, colour); });
  // Capitals sort before small letters, so "crystalTotal" precedes "crystals".
  field("crystalTotal", [&] { AppendNumber(text, crystalTotal); });
  field("crystals", [&] { AppendNumber(text, crystals); });
  field("frames", [&] { AppendNumber(text, frames); });
  field("galaxy", [&] { AppendNumber(text, galaxy); });
  field("inputs", [&] { text += inputsText.empty() ? inputs.dump() : inputsText; });
  field("level", [&] { AppendNumber(text, level); });
  field("path", [&] {
    text += '[';
    for (size_t i = 0; i < path.size(); ++i) {
      if (i) text += ',';
      platform::json_text::AppendArray(text, {Round3(path[i].x), Round3(path[i].y), Round3(path[i].z)});
    }
    text += ']';
  });
  field("seed", [&] { AppendNumber(text, seed); });
  field("sensitivity", [&] { AppendNumber(text, sensitivity); });
  field("ship", [&] { AppendNumber(text, ship); });
  field("time", [&] { AppendNumber(text, time); });
  // What is left in `extra` sorts after "time".
  for (; next != end; ++next) {
    key(next.key());
    text += next.value().dump();
  }
  text += '}';
  return text;
}

// Parsed from the written text, so the tree and the file cannot drift apart.
Json RunRecord::ToJson() const { return Json::parse(Text()); }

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
  // Both counts or neither: a file with just one of them fails on the missing one, and without
  // either the run keeps 0 of 0.
  if (j.contains("crystals") || j.contains("crystalTotal")) {
    r.crystals = Field<int>(j, "crystals", source);
    r.crystalTotal = Field<int>(j, "crystalTotal", source);
    if (r.crystals < 0 || r.crystals > r.crystalTotal) throw RunRecordError(source + ": impossible crystals");
  }
  // A cleared run took some time: a best of 0 or below would stand unbeaten for ever.
  if (r.galaxy < 0 || r.level < 0 || !(r.time >= 0) || (r.cleared && !(r.time > 0)) || r.frames == 0)
    throw RunRecordError(source + ": impossible values");
  // The limit works out to 5184000 frames.
  if (r.frames > kMaxFrames) throw RunRecordError(Str(source, ": more than ", kMaxFrames, " frames"));
  if (!j.contains("inputs") || !j["inputs"].is_object()) throw RunRecordError(source + ": no 'inputs'");
  // Only the tree is filled and inputsText stays empty, so writing this record out again dumps
  // `inputs`.
  r.inputs = j["inputs"];
  // The timeline was recorded over the same frames, one delta each when they were not all alike.
  if (r.inputs.contains("frames") && r.inputs["frames"] != j["frames"])
    throw RunRecordError(source + ": the run and its input timeline differ in frames");
  if (r.inputs.contains("deltas") && (!r.inputs["deltas"].is_array() || r.inputs["deltas"].size() != r.frames))
    throw RunRecordError(Str(source, ": the input timeline needs one delta for each of ", r.frames, " frames"));
  // An empty array is accepted: the run is still valid, but PathAt then returns nothing.
  for (const Json& p : Field<Json>(j, "path", source)) {
    if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number()) {
      throw RunRecordError(source + ": 'path' must hold points of three numbers");
    }
    r.path.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
  }
  return r;
}

Json RunRecord::ReadDocument(const std::string& path) {
  std::optional<Json> doc;
  try {
    // Parse and size problems arrive as an exception and an unopened file as an empty result; both
    // leave here as RunRecordError, so callers handle a single type.
    doc = platform::ReadJsonFile(path, platform::file_limits::kRecord);
  } catch (const platform::JsonFileError& e) {
    throw RunRecordError(e.what());
  }
  if (!doc) throw RunRecordError(path + ": cannot be opened");
  return std::move(*doc);
}

RunRecord RunRecord::ReadFile(const std::string& path) { return FromJson(ReadDocument(path), path); }

bool RunRecord::WriteFile(const std::string& path, const Json& extra) const {
  // The returned text is the error; empty means the file was written.
  if (std::string error = platform::files::WriteWhole(path, Text(extra)); !error.empty()) {
    platform::log::Warning(Str("Records: cannot write ", path, ": ", error));
    return false;
  }
  return true;
}

}  // namespace game
