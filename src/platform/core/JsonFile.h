// Reading the JSON files of ours: scenes, templates, levels, settings, input timelines, mesh
// descriptions, materials and the build list. Every one is read here, under one limit on how
// deeply values may nest, so that no file can drive the recursive code behind it (building
// object trees, merging settings, writing a value out) into a stack overflow.
#pragma once

#include <istream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// Far beyond any file we write (scenes nest objects some ten levels deep), far below what the
// stack can take.
constexpr int kMaxJsonDepth = 200;

// A file that is not valid JSON or nests too deeply; the message starts with the file's name.
class JsonFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses a whole document named `source` in messages. Gives up with StoppedOnRequest when the
// game is asked to quit meanwhile.
nlohmann::json ParseJson(std::istream& in, const std::string& source);
nlohmann::json ParseJson(std::string_view text, const std::string& source);
// Opens and parses `path`; nothing when it cannot be opened.
std::optional<nlohmann::json> ReadJsonFile(const std::string& path);

}  // namespace platform
