// The keys the game keeps in the preference store, in one place.
#pragma once

namespace game::keys {
inline constexpr const char* kTutorial = "Tutorial";
inline constexpr const char* kCameFromGameplay = "CameFromGameplay";
inline constexpr const char* kGyroSensitivity = "GyroSensitivity";
inline constexpr const char* kSelectedGalaxyIndex = "SelectedGalaxyIndex";
inline constexpr const char* kSelectedLevelIndex = "SelectedLevelIndex";
inline constexpr const char* kSelectedShipIndex = "SelectedShipIndex";
inline constexpr const char* kSelectedColorIndex = "SelectedColorIndex";
inline constexpr const char* kGameOpen = "_GAMEOPEN";
}  // namespace game::keys
