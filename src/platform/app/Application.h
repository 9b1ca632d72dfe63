// The application: reads the command line and settings, opens the preference store, sets up
// the platform services and runs the main loop until the player quits or the frame limit.
#pragma once

#include <functional>
#include <string>

#include "platform/app/CommandLine.h"

namespace platform {

class World;

struct GameHooks {
  std::function<void()> registerTypes;
  // The game's own command-line options, read and listed with the engine's.
  OptionTable options;
  // Runs once the World and its services exist, before the first scene loads; a scene it loads
  // itself replaces the first one.
  std::function<void(World&, const CommandLine&)> onWorldReady;
};

// Returns the process exit status: 0, or 2 for a wrong command line, 1 for a failed start.
int RunApplication(int argc, char** argv, const GameHooks& hooks);

// Where the shipped assets are: next to the program, or the source tree's.
std::string FindAssetRoot();
// The user's data folder (or the one given with --data-dir).
std::string DataDirFor(const CommandLine& cmd);

}  // namespace platform
