// The game's own command-line options, read beside the engine's: the autopilot, the classic
// edition and its levels, the endless run and today's track, replays and recordings. --help
// lists each beside the engine's options it goes with.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/CommandLine.h"

namespace game {

struct GameOptions {
  bool autopilot = false;
  bool classic = false;
  bool endless = false;  // start the endless run straight away
  bool daily = false;    // start today's track straight away
  // --classic-level GALAXY,LEVEL: the classic play scene on that level, straight away.
  std::optional<std::pair<int, int>> classicLevel;
  std::string replayFile;
  std::string recordFile;

  // The table that reads the options into this object (which must outlive it) and checks them
  // with the engine's.
  platform::OptionTable Table();
  // The whole command line as the game reads it: the engine's options into `engine`, the game's
  // returned. Throws std::invalid_argument as CommandLine::Parse does.
  static GameOptions Parse(const std::vector<std::string>& args, platform::CommandLine& engine);
};

}  // namespace game
