/*
 * Builds a progression name from the stored selection and passes it on: SelectedLevel reads the
 * session, LevelName formats it and Progression looks up the service anew for each event.
 */
#include "monetisation/Analytics.h"

#include "platform/analytics/AnalyticsService.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "state/PlaySession.h"

namespace game {

std::string Analytics::LevelName(int galaxy, int level) { return platform::Str("Galaxy ", galaxy, " Level ", level); }

void Analytics::Progression(platform::World& world, platform::ProgressionStatus status, const std::string& name) {
  if (auto* analytics = world.GetService<platform::AnalyticsService>()) {
    analytics->ProgressionEvent(status, name);
  }
}

void Analytics::SelectedLevel(platform::World& world, platform::ProgressionStatus status) {
  // Read afresh on each call, so an event sent after the selection has moved on names the new
  // level.
  const PlaySession session = PlaySession::Read(world);
  Progression(world, status, LevelName(session.galaxy, session.level));
}

}  // namespace game
