// Registers the level's motion components (start line, oscillators, spinners, shape and
// animation starters, the UFO flyer) and their fields for scene files.
#pragma once

namespace game {
void RegisterObstacleTypes();
}  // namespace game
