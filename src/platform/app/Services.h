// Chooses and installs the platform services for a run: real ones with a display, headless
// twins without.
#pragma once

#include <string>

#include "platform/app/CommandLine.h"

namespace platform {

class World;
class HttpClient;

void RegisterPlatformTypes();
// `http` carries the analytics and screen-view requests; it must outlive the World.
void InstallServices(World& world, const CommandLine& cmd, const std::string& dataDir, HttpClient& http);

}  // namespace platform
