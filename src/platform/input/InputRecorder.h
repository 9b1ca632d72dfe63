// Writes down what a run's input looked like, frame by frame, as an input timeline that the
// input script plays back through the same path as live input (see InputScript.h). Only changes
// are kept: a key going down or up, a touch beginning, moving or ending, a new axis value or tilt.
// Each frame's real delta is kept as well, so a replay can run every frame exactly as long.
//
//   recorder.Sample(Input::Current(), world.time().unscaledDeltaTime);  // once a frame
//   nlohmann::json timeline = recorder.ToJson();  // {"frameDelta" or "deltas", "events"}
//
// Frames count from the first sample (frame 0). Keys and touches held from before the first
// sample are not played back: they went down before the run, and a replay must not see them
// begin again (what a held key does to an axis is recorded with the axis). Touch places are kept as fractions of the
// screen, so a replay on a screen of another size still lands on the same widgets.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input/Input.h"

namespace platform {

class InputRecorder {
 public:
  // Room for minutes of play is made at once, so frames add to the recording without allocating.
  InputRecorder();
  // Call once a frame, after the frame's input has been built.
  void Sample(const Input& input, float frameDelta);
  uint64_t Frames() const { return frame_; }
  nlohmann::json ToJson() const;
  // The same timeline as JSON text, appended to `out`: what ToJson().dump() gives, written
  // straight from the recording (a run ends with thousands of events to write on one frame).
  void AppendJson(std::string& out) const;
  // The per-frame deltas of a timeline written by ToJson, or its "frameDelta" alone when the
  // deltas were all alike (it stands for every frame, so nothing is sized from a frame count the
  // file need not back). Throws InputScriptError when neither is there or one is wrong.
  static std::vector<float> DeltasOf(const nlohmann::json& timeline, uint64_t frames);

 private:
  // One change, kept as plain data (frames of steady play add some without allocating) and
  // written out as JSON only at the end.
  struct Event {
    enum class Type : uint8_t { KeyDown, KeyUp, Axis, Tilt, TouchBegin, TouchMove, TouchEnd, TouchCancel };
    Type type;
    uint64_t frame = 0;
    Key key = Key::None;
    uint8_t axis = 0;  // place in axes_
    int finger = 0;
    Vec3 value{0, 0, 0};  // axis value (x), tilt, or touch place (x, y)
  };
  void AppendJson(const Event& e, std::string& out) const;

  // Frames alike in length are kept as one run: a fixed-frame recording holds a single one.
  struct DeltaRun {
    float delta;
    uint32_t frames;
  };
  struct Axis {
    const char* name;
    float last;
  };
  struct FingerPlace {
    int finger;
    Vec2 at;  // the last place, as a fraction of the screen
  };

  uint64_t frame_ = 0;
  std::vector<DeltaRun> deltas_;
  std::array<bool, kKeyCount> held_{};
  std::array<Axis, 2> axes_{{{"Horizontal", 0.0f}, {"Vertical", 0.0f}}};
  std::optional<Vec3> tilt_;
  std::vector<FingerPlace> touches_;  // fingers down
  std::vector<Event> events_;
};

}  // namespace platform
