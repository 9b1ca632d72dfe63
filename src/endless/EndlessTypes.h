// Registers the endless run's components with the engine.
#pragma once

namespace game {
void RegisterEndlessTypes();
}
