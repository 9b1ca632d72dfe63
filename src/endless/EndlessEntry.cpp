/*
 * Puts the kind of run wanted in the world before asking for the endless scene, because the track
 * reads that choice once, when it starts.
 */
#include "endless/EndlessEntry.h"

#include "endless/EndlessTrack.h"
#include "platform/core/World.h"

namespace game {

void EndlessEntry::PlayEndless() {
  EndlessTrack::Choose(world(), false);
  world().scenes().LoadScene(EndlessTrack::kScene);
}

void EndlessEntry::PlayDaily() {
  EndlessTrack::Choose(world(), true);
  world().scenes().LoadScene(EndlessTrack::kScene);
}

void EndlessEntry::Describe(platform::TypeBuilder<EndlessEntry>& t) {
  t.LoadsScenes({EndlessTrack::kScene});
  QUORVEL_OPERATIONS(t, PlayEndless, PlayDaily);
}

}  // namespace game
