// The classic scenes' own preference keys, besides the lock entries of CommonFunctions. None of
// them is a key of the current scenes.
#pragma once

namespace game::classickeys {
inline constexpr const char* kSelectedGalaxy = "SelectedGalaxy";
inline constexpr const char* kSelectedShip = "SelectedShip";
inline constexpr const char* kGameSound = "GameSound";
}  // namespace game::classickeys
