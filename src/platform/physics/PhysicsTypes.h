// Registers the physics components and records with the Registry so scene files can use them.
#pragma once

namespace platform {

void RegisterPhysicsTypes();

}  // namespace platform
