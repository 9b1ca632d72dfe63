// The desktop's loop: frames back to back (a window's swap waits for the display), headless runs
// paced at 60 frames a second unless every frame's length is fixed.
#include <thread>

#include "platform/app/RunningGame.h"
#include "platform/core/Log.h"

namespace platform {

int RunLoop(std::unique_ptr<RunningGame> game) {
  const CommandLine& cmd = game->cmd;
  while (game->Step()) {
    // After the last frame of a limited run there is nothing to wait for.
    const bool lastFrame = cmd.frames && game->world.time().frameCount >= *cmd.frames;
    if (game->PaceHeadless() && !lastFrame)
      std::this_thread::sleep_until(game->last + std::chrono::microseconds(16667));
  }
  int status = game->Finish();
  game.reset();
  log::SetFile("");
  return status;
}

}  // namespace platform
