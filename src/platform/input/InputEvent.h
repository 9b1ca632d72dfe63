// What every input source (SDL, an input script, a test) is turned into before it reaches the
// input state, so all of them behave exactly alike; and the touches the game reads back.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/input/Key.h"

namespace platform {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};       // window pixels, origin top left
  Vec2 deltaPosition{0, 0};  // moved since the previous frame
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;  // 2 for the second of two quick taps at about the same place
};

// Where a touch comes from; each source numbers its own fingers.
enum class TouchSource : uint8_t { Sdl, Mouse, Script, Injected };

struct InputEvent {
  enum class Kind : uint8_t {
    Key,
    MouseButton,
    MouseMove,
    TouchBegin,
    TouchMove,
    TouchEnd,
    TouchCancel,
    Tilt,
    PadButton
  };
  Kind kind = Kind::Key;
  Key key = Key::None;
  MouseButton button = MouseButton::Left;
  PadButton pad = PadButton::A;
  bool down = false;
  Vec2 position{0, 0};      // pixels
  bool hasPosition = true;  // false: a touch ends where its finger last was
  bool synthetic = false;   // a mouse event the system made from a finger: never a second touch
  TouchSource source = TouchSource::Injected;
  int64_t finger = 0;  // the source's own finger number
  Vec3 acceleration{0, 0, 0};
};

}  // namespace platform
