// Registers the game-state components with the engine.
#pragma once

namespace game {
void RegisterStateTypes();
}
