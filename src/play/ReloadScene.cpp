/*
 * Loads the active scene again by its own name; a slowed but nonzero time scale is left as it is.
 */
#include "play/ReloadScene.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace game {

void ReloadActiveScene(platform::World& world) {
  platform::log::Info("Restarting current Gameplay scene...");
  if (world.TimeScale() == 0) world.SetTimeScale(1);
  world.scenes().LoadScene(world.scenes().ActiveSceneName());
}

}  // namespace game
