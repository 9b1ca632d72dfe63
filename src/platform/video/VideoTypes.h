// Registers the video layer's component types with the registry.
#pragma once

namespace platform {

void RegisterVideoTypes();

}  // namespace platform
