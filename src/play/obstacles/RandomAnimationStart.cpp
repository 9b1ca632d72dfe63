/*
 * Draws a random start point once, in Start, and plays the named state from it.
 */
#include "play/obstacles/RandomAnimationStart.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace game {

void RandomAnimationStart::Start() {
  player_ = object().GetComponent<platform::AnimationPlayer>();
  if (!player_) {
    platform::log::Warning(platform::Str("Rnd_Animation on '", object().name, "': no animation player on the object"));
    return;
  }
  // The draw replaces any offset read from the scene file, so a value set there does not last past
  // Start.
  offsetAnim = world().random().Value();
  player_->Play(titleAnim, 0, offsetAnim);
}

void RandomAnimationStart::Describe(platform::TypeBuilder<RandomAnimationStart>& t) {
  QUORVEL_FIELDS(t, offsetAnim, titleAnim);
}

}  // namespace game
