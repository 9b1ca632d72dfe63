// What the play scene and level selection call to report a level started, completed or failed. Each
// call goes to the World's analytics service, or nowhere when there is none.
#pragma once

#include <string>

#include "platform/analytics/AnalyticsEvent.h"

namespace platform {
class World;
}

namespace game {

struct Analytics {
  // "Galaxy 1 Level 4": 0-based indices in decimal.
  static std::string LevelName(int galaxy, int level);
  // A progression event with this one name.
  static void Progression(platform::World& world, platform::ProgressionStatus status, const std::string& name);
  // A progression event for the galaxy and level stored as selected in the preference store now.
  static void SelectedLevel(platform::World& world, platform::ProgressionStatus status);
};

}  // namespace game
