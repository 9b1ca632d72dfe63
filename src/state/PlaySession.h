// The player's choices for the level to play (galaxy, level, ship, colour) as the menus leave them
// in the preference store, and the edition the world plays. The store stays the truth and every
// key keeps its name: a session is read from it where a scene needs the choices.
#pragma once

#include <string>

namespace platform {
class World;
}

namespace game {

struct PlaySession {
  int galaxy = 0;
  int level = 0;
  int ship = 0;
  int colour = 0;
  std::string edition;  // edition::kCurrent or kClassic, as the world's build list was read

  // The choices stored now; 0 for each one never stored. A build list set by hand (a test's own
  // scenes) counts as the current edition's.
  static PlaySession Read(platform::World& world);
};

}  // namespace game
