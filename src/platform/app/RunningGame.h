// A started game between its frames: what the application loop steps. The desktop loop steps it
// until the game ends; the browser steps it once per animation frame, so both run the same frame.
#pragma once

#include <chrono>
#include <memory>

#include "platform/app/CommandLine.h"
#include "platform/core/World.h"
#include "platform/net/HttpClient.h"

namespace platform {

struct RunningGame {
  using Clock = std::chrono::steady_clock;

  explicit RunningGame(const CommandLine& commandLine);

  // One frame; false once the game has ended (quit, stop request, frame limit, a broken file).
  bool Step();
  // Saves what the store holds; the exit status.
  int Finish();
  // Whether a headless run waits for the clock between frames: unless every frame's length is
  // fixed (--fixed-dt, or a replay that sets each frame's length itself).
  bool PaceHeadless() const;

  CommandLine cmd;
  HttpClient http;  // before the World: services send through it until the World is gone
  World world;
  Clock::time_point last;  // when the last frame started
  int status = 0;
};

// Runs the game's frames until it ends (on the desktop), or hands them to the browser's animation
// frames and returns at once. The exit status.
int RunLoop(std::unique_ptr<RunningGame> game);

}  // namespace platform
