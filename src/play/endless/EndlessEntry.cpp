/*
 * Offers two operations that each load the endless track's scene, and declares that scene as one
 * the component can load.
 */
#include "play/endless/EndlessEntry.h"

#include "platform/core/World.h"
#include "play/endless/EndlessTrack.h"

namespace game {

void EndlessEntry::PlayEndless() {
  EndlessTrack::daily = false;
  world().scenes().LoadScene(EndlessTrack::kScene);
}

void EndlessEntry::PlayDaily() {
  EndlessTrack::daily = true;
  world().scenes().LoadScene(EndlessTrack::kScene);
}

void EndlessEntry::Describe(platform::TypeBuilder<EndlessEntry>& t) {
  t.LoadsScenes({EndlessTrack::kScene});
  QUORVEL_OPERATIONS(t, PlayEndless, PlayDaily);
}

}  // namespace game
