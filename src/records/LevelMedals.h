// The three medal times of one level, set on the level's root by the level generator from the
// level's length and speed: gold near the time of a clean flight, silver and bronze above it.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

enum class Medal { None, Bronze, Silver, Gold };

class LevelMedals : public platform::Component {
 public:
  float goldTime = 0;
  float silverTime = 0;
  float bronzeTime = 0;

  // A time on a border earns that medal.
  Medal MedalFor(float seconds) const;

  static void Describe(platform::TypeBuilder<LevelMedals>& t);
};

// "Gold", "Silver", "Bronze" or "None", as kept in the records.
std::string MedalName(Medal medal);
Medal MedalNamed(const std::string& name);

}  // namespace game
