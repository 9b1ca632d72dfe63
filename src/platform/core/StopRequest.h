// A request from outside to end the game (SIGTERM, SIGINT, the window closing). The main loop
// checks it between frames; work that can run long on data (reading and building a scene,
// playing a huge input timeline) checks it as it goes and gives up early, so the game stops
// within a fraction of a second and still saves what the preference store holds.
#pragma once

#include <stdexcept>

namespace platform {

// Safe to call from a signal handler.
void RequestStop();
bool StopRequested();
// Tests that raise a request end it again.
void ClearStopRequest();

// Thrown by work abandoned because of a stop request.
class StoppedOnRequest : public std::runtime_error {
 public:
  StoppedOnRequest() : std::runtime_error("stopped: the game was asked to quit") {}
};

inline void ThrowIfStopRequested() {
  if (StopRequested()) throw StoppedOnRequest();
}

}  // namespace platform
