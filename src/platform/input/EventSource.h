// Where the events of a device come from when something polls for them: the window system's
// queue (the display module's backend, on the desktop and in the browser). A source is polled at
// the start of every input step and feeds the input only through Input's public calls, so the
// input layer knows no window system.
#pragma once

namespace platform {

class Input;
class World;

class EventSource {
 public:
  virtual ~EventSource() = default;
  // Hands this frame's events to `input` (Input::Apply and the pad calls); may ask `world` to
  // quit or to pause, as the system asks.
  virtual void Poll(World& world, Input& input) = 0;
};

}  // namespace platform
