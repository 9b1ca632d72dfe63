// Which edition a run plays, and the way between the two. Each edition has its own build list
// with its own "Menu"; the menus' edition buttons switch the list and open the other menu. The
// player's choice is kept with their other choices (options.json), so the next start opens the
// edition they left in, unless the command line names one for the run.
#pragma once

#include <string>

namespace platform {
class World;
struct CommandLine;
}  // namespace platform

namespace game::edition {

inline constexpr const char* kCurrent = "current";
inline constexpr const char* kClassic = "classic";

// At start-up, before the first scene: the player's stored choice, when there is one and the
// command line (--classic, --setting edition=...) did not choose.
void ApplyStoredChoice(platform::World& world, const platform::CommandLine& cmd);

// Plays `edition` from its menu on: keeps the choice, switches the build list and loads "Menu"
// after this frame. The current edition hears everything again, whatever the classic sound
// switch left the listener volume at.
void Switch(platform::World& world, const std::string& edition);

}  // namespace game::edition
