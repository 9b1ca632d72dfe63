// The medal a run of a level earns: bronze for a clear, silver for at least half the level's
// crystals, gold for every one of them (a level without crystals gives gold for the clear).
// Every clean flight takes the same time, so the crystals say how well it went; time only
// breaks a tie between two runs with the same crystals.
#pragma once

#include <string>

namespace game {

enum class Medal { None, Bronze, Silver, Gold };

Medal MedalFor(bool cleared, int crystals, int crystalTotal);

// "Gold", "Silver", "Bronze" or "None", as kept in the records.
std::string MedalName(Medal medal);
Medal MedalNamed(const std::string& name);

}  // namespace game
