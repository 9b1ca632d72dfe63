/*
 * Polls the steered ship each frame and, once it is inactive, starts one delayed call to
 * GamePlay's failure handling.
 */
#include "classic/WallCrashEnd.h"

#include "classic/GamePlay.h"
#include "platform/core/World.h"

namespace game {

void WallCrashEnd::Start() { ending_ = false; }

void WallCrashEnd::Update() {
  if (ending_ || !gamePlay || world().TimeScale() == 0) return;
  platform::SceneObject* ship = gamePlay->player.Get();
  if (!ship || ship->ActiveInHierarchy()) return;
  // Set before the routine starts, since the ship stays inactive and each later frame would start
  // another.
  ending_ = true;
  StartRoutine(FailAfterDelay());
}

platform::Routine WallCrashEnd::FailAfterDelay() {
  co_await platform::WaitSeconds{delay};
  if (gamePlay) gamePlay->levelFailAfterDelay();
}

void WallCrashEnd::Describe(platform::TypeBuilder<WallCrashEnd>& t) { QUORVEL_FIELDS(t, gamePlay, delay); }

}  // namespace game
