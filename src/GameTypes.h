// Registers every component and record type of the game with the engine's registry.
#pragma once

namespace game {
void RegisterGameTypes();
}
