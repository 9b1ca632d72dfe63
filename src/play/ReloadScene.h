// The end of every restart of the play scene: a level always begins from the scene's own state,
// never from a reset in place.
#pragma once

namespace platform {
class World;
}

namespace game {
// Logs the restart, lets time run again if it was frozen, and loads the active scene anew.
void ReloadActiveScene(platform::World& world);
}  // namespace game
