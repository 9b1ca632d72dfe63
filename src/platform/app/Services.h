// Chooses and installs the platform services for a run: real ones with a display, headless
// twins without.
#pragma once

#include <string>

#include "platform/app/CommandLine.h"

namespace platform {

class World;

void RegisterPlatformTypes();
void InstallServices(World& world, const CommandLine& cmd, const std::string& dataDir);

}  // namespace platform
