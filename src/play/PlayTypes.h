// Registers the play scene's components and the layers its data files name.
#pragma once

namespace game {
inline constexpr int kPlayerLayer = 8;
inline constexpr int kFloorLayer = 9;
inline constexpr int kWallLayer = 10;
inline constexpr int kFinishLayer = 11;
void RegisterPlayTypes();
}  // namespace game
