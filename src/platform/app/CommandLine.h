// The engine's command line: how a run starts (headless, fixed steps, screenshots, scripted
// input, the data folder, settings, ...). The game adds options of its own through an
// OptionTable; --help lists both, each of the game's lines where the game asks for it.
#pragma once

#include <charconv>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct CommandLine;

// One option a program adds to the engine's.
struct CommandOption {
  std::string name;   // "--replay"
  std::string value;  // what follows it in --help ("FILE"); empty for an option without a value
  std::string help;   // its text in --help
  std::string after;  // the engine's option it follows in --help ("--input")
  // Reads the option (and its value, when it takes one); throws std::invalid_argument with a
  // message for the user on a wrong value.
  std::function<void(const std::string& value)> read;
};

struct OptionTable {
  std::vector<CommandOption> options;
  // Runs once the whole command line is read, after the engine's own checks: checks that need
  // several options, and what the program's options mean for the engine's (a first scene).
  std::function<void(CommandLine&)> check;
};

struct CommandLine {
  bool help = false;
  bool headless = false;
  bool offscreen = false;
  bool printPrefs = false;
  bool describeTypes = false;
  bool printEvents = false;
  std::string dataDir;
  std::optional<float> fixedDt;
  std::optional<uint64_t> frames;
  std::string scene;
  std::string logFile;
  std::string settingsFile;
  std::string inputFile;
  std::string platform;
  std::string screenshotDir;
  std::vector<uint64_t> screenshotFrames;
  std::optional<uint64_t> seed;
  std::vector<std::pair<std::string, int>> prefInts;
  std::vector<std::pair<std::string, float>> prefFloats;
  std::vector<std::pair<std::string, std::string>> prefStrings;
  // --setting KEY=VALUE: applied over every settings file, in order.
  std::vector<std::pair<std::string, std::string>> settings;

  // Throws std::invalid_argument with a message for the user on a wrong option or value.
  static CommandLine Parse(const std::vector<std::string>& args, const OptionTable& more = {});
  static std::string Usage(const OptionTable& more = {});
};

// Option values, read whole or refused with std::invalid_argument naming the option:
// "--frames: '12x' is not a valid number".
[[noreturn]] void RefuseOption(const std::string& message);
template <typename T>
T OptionNumber(const std::string& option, const std::string& text) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size())
    RefuseOption(option + ": '" + text + "' is not a valid number");
  return value;
}

}  // namespace platform
