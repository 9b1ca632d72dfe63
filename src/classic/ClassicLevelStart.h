// Straight into one classic level, as the classic menu and level selection would leave things:
// the progress dictionary loaded from the store, the ship, galaxy and level chosen, the sound
// switch applied. For --classic-level (the autopilot and tests).
#pragma once

namespace platform {
class World;
}

namespace game {

// Throws std::invalid_argument for a galaxy or level the classic edition does not have.
void PrepareClassicLevel(platform::World& world, int galaxy, int level);

}  // namespace game
