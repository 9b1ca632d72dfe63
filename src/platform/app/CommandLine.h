// The game's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct CommandLine {
  bool help = false;
  bool headless = false;
  bool offscreen = false;
  bool printPrefs = false;
  bool describeTypes = false;
  bool printEvents = false;
  bool autopilot = false;
  bool classic = false;
  bool endless = false;  // start the endless run straight away
  bool daily = false;    // start today's track straight away
  // --classic-level GALAXY,LEVEL: the classic play scene on that level, straight away.
  std::optional<std::pair<int, int>> classicLevel;
  std::string dataDir;
  std::optional<float> fixedDt;
  std::optional<uint64_t> frames;
  std::string scene;
  std::string logFile;
  std::string settingsFile;
  std::string inputFile;
  std::string replayFile;
  std::string recordFile;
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
  static CommandLine Parse(const std::vector<std::string>& args);
  static std::string Usage();
};

}  // namespace platform
