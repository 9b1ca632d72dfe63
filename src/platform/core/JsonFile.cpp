#include "platform/core/JsonFile.h"

#include <fstream>

#include "platform/core/StopRequest.h"

namespace platform {
namespace {

using Json = nlohmann::json;

// The parser reports each value with its depth before it nests further, so a document deeper
// than the limit is refused as soon as it gets there, before anything deep is built.
Json::parser_callback_t DepthGuard(const std::string& source) {
  return [&source](int depth, Json::parse_event_t, Json&) {
    if (depth > kMaxJsonDepth) {
      throw JsonFileError(source + ": values nest deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
    ThrowIfStopRequested();
    return true;
  };
}

template <typename Input>
Json Parse(Input&& input, const std::string& source) {
  try {
    return Json::parse(std::forward<Input>(input), DepthGuard(source));
  } catch (const Json::exception& e) {
    throw JsonFileError(source + ": not valid JSON: " + e.what());
  }
}

}  // namespace

Json ParseJson(std::istream& in, const std::string& source) { return Parse(in, source); }

Json ParseJson(std::string_view text, const std::string& source) { return Parse(text, source); }

std::optional<Json> ReadJsonFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  return ParseJson(in, path);
}

}  // namespace platform
