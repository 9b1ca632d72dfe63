// Reading the JSON files of ours: scenes, templates, levels, settings, input timelines, mesh
// descriptions, materials and the build list. Every one is read here, under one limit on how
// deeply values may nest, so that no file can drive the recursive code behind it (building
// object trees, merging settings, writing a value out) into a stack overflow. Only a regular
// file is read, and no more of it than its kind can need: a folder, a FIFO or a device in the
// place of a file is refused rather than hanging the game or filling its memory.
#pragma once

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

// How much of a file of each kind is read at most: far beyond anything of ours of that kind.
namespace file_limits {
constexpr size_t kSmall = 1u << 20;  // options, settings, the build list, one language's strings
// Scenes, templates, levels, meshes, materials (and video clips): a parsed document takes many
// times its text, so this bounds what loading one can take (ours are some hundred kilobytes).
constexpr size_t kAsset = 16u << 20;
constexpr size_t kRecord = 64u << 20;  // recorded runs and input timelines: every frame of a long run
// A list or an object costs the parsed document some hundred bytes however short its text ("{}"),
// so a file read under a limit holds at most one per this many bytes of the limit (ours hold a few
// thousand, one per some seventy bytes of text): a parsed file then takes memory in proportion
// to what its kind may hold, whatever it holds.
constexpr size_t kBytesPerContainer = 64;
}  // namespace file_limits

// Reads the whole of `path`. Nothing when it cannot be opened (missing, not permitted); throws
// JsonFileError naming the file when it is not a regular file (after following a symlink), is
// larger than `limit` bytes, or reading it fails; StoppedOnRequest when the game is asked to
// quit meanwhile.
// `source` names the file in messages (the path itself when empty).
std::optional<std::string> ReadWholeFile(const std::string& path, size_t limit, const std::string& source = "");

// Parses a whole document named `source` in messages. Gives up with StoppedOnRequest when the
// game is asked to quit meanwhile.
nlohmann::json ParseJson(std::string_view text, const std::string& source);
// Reads (see ReadWholeFile) and parses `path`, refusing it (JsonFileError) when it holds more
// lists and objects than its limit allows (see kBytesPerContainer); nothing when it cannot be
// opened.
std::optional<nlohmann::json> ReadJsonFile(const std::string& path, size_t limit, const std::string& source = "");

}  // namespace platform
