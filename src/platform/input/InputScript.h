// A timeline of input read from a file (--input FILE) so runs without a player can still be
// played: keys, touches, tilt, the "Horizontal" axis and clicks on named widgets, each at a
// frame number or at a moment of real time. Events are fed through the same path as real
// ones, so a scripted click is hit-tested like a finger.
//
// The file is a JSON object with a list of events (or just the list):
//
//   {
//     "events": [
//       {"frame": 0,   "type": "keyDown",    "key": "Right"},
//       {"frame": 30,  "type": "keyUp",      "key": "Right"},
//       {"time": 1.0,  "type": "keyPress",   "key": "Space", "frames": 2},
//       {"time": 1.2,  "type": "keyPress",   "pad": "A"},
//       {"time": 1.5,  "type": "axis",       "name": "Horizontal", "value": -0.5},
//       {"time": 2.0,  "type": "touchBegin", "finger": 0, "fraction": [0.5, 0.8]},
//       {"time": 2.1,  "type": "touchMove",  "finger": 0, "position": [300, 1500]},
//       {"time": 2.2,  "type": "touchEnd",   "finger": 0},
//       {"time": 3.0,  "type": "tilt",       "acceleration": [0.3, -0.9, -0.2]},
//       {"time": 4.0,  "type": "click",      "target": "PlayButton"},
//       {"frame": 300, "type": "click",      "target": "Menu/Settings/Close", "frames": 3}
//     ]
//   }
//
// When:   "frame": N  - the frame whose World frame counter reads N (the first frame is 0), or
//                       N frames after the frame given to StartAtFrame (a recorded run);
//         "time": S   - the first frame at or after S seconds of real time since the start.
//         Every event fires once, at the first frame it is due; events due in the same frame
//         fire in file order.
// Types:  keyDown / keyUp / keyPress "key" (a key name: Space, Escape, Enter, Left, A, F11...);
//           keyPress goes down at once and up "frames" frames later (default 1). With "pad"
//           instead of "key" (A, B, X, Y, Back, Start, Up, Down, Left, Right) the same for a
//           gamepad button.
//         touchBegin / touchMove / touchEnd / touchCancel: "finger" (default 0) at "position"
//           [x, y] in window pixels or "fraction" [fx, fy] of the screen, origin top left;
//           touchEnd and touchCancel without a position end where the finger is.
//         tilt "acceleration": [x, y, z] in g (x positive tilted right); null gives the
//           device's own reading back.
//         axis "name" (Horizontal or Vertical) "value" -1..1, held until the next axis event.
//         click "target": a widget's object name or path; the finger goes down at the
//           centre of the widget's screen rectangle as it is at that frame and comes up
//           "frames" frames later (default 1). A target that is missing or inactive is
//           logged and skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input/InputEvent.h"
#include "platform/render/Draw2D.h"

namespace platform {

class InputScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a script acts on; the input service provides it.
struct InputScriptTarget {
  std::function<void(const InputEvent&)> emit;
  std::function<void(const std::string& axis, float value)> setAxis;
  std::function<void(std::optional<Vec3>)> setTilt;
  std::function<std::optional<Rect>(const std::string& widget)> locate;
};

class InputScript {
 public:
  // Throws InputScriptError naming `source` and the event at fault.
  static InputScript Parse(const nlohmann::json& doc, const std::string& source);
  static InputScript Load(const std::string& path);

  // Frame numbers of the events count from this World frame on; nothing fires before it.
  void StartAtFrame(uint64_t worldFrame) { origin_ = worldFrame; }
  // Fires everything due at this frame and moment.
  void Advance(uint64_t frame, double realTime, const InputScriptTarget& target);
  // Events (and scheduled releases) not yet fired.
  size_t Remaining() const;
  const std::string& Source() const { return source_; }

 private:
  enum class Type { KeyDown, KeyUp, KeyPress, TouchBegin, TouchMove, TouchEnd, TouchCancel, Tilt, Axis, Click };
  struct Event {
    std::optional<uint64_t> frame;
    double time = 0;
    Type type = Type::KeyDown;
    Key key = Key::None;
    std::optional<PadButton> pad;  // a gamepad button instead of a key
    int64_t finger = 0;
    std::optional<Vec2> position;
    bool fraction = false;
    std::optional<Vec3> acceleration;
    std::string name;  // axis name or click target
    float value = 0;
    int frames = 1;
    bool fired = false;
  };
  struct Release {
    uint64_t frame;
    InputEvent event;
  };
  void Fire(const Event& e, uint64_t frame, const InputScriptTarget& target);

  std::string source_;
  std::vector<Event> events_;
  size_t firstUnfired_ = 0;
  std::vector<Release> releases_;
  int64_t nextClickFinger_ = -1;
  uint64_t origin_ = 0;  // clicks use negative finger numbers of their own
};

}  // namespace platform
