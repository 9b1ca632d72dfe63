#include "platform/core/JsonFile.h"

#include <fstream>
#include <iterator>

#include "platform/core/StopRequest.h"

namespace platform {
namespace {

using Json = nlohmann::json;

// Refuses a document deeper than the limit before anything of it is built. A linear scan of the
// text: the parser's own per-value callback would cost the square of a long list's length.
void CheckDepth(std::string_view text, const std::string& source) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if ((i & 0xffff) == 0) ThrowIfStopRequested();
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) {
        throw JsonFileError(source + ": values nest deeper than " + std::to_string(kMaxJsonDepth) + " levels");
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

Json Parse(std::string_view text, const std::string& source) {
  CheckDepth(text, source);
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {
    throw JsonFileError(source + ": not valid JSON: " + e.what());
  }
}

}  // namespace

Json ParseJson(std::istream& in, const std::string& source) {
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Parse(text, source);
}

Json ParseJson(std::string_view text, const std::string& source) { return Parse(text, source); }

std::optional<Json> ReadJsonFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  return ParseJson(in, path);
}

}  // namespace platform
