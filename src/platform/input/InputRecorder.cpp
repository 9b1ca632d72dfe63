// Recording input as a timeline; see the header.
#include "platform/input/InputRecorder.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/Screen.h"

namespace platform {

using Json = nlohmann::json;

void InputRecorder::Add(Json event) {
  event["frame"] = frame_;
  events_.push_back(std::move(event));
}

void InputRecorder::Sample(const Input& input, float frameDelta) {
  for (size_t i = 1; i < held_.size(); ++i) {
    const Key key = static_cast<Key>(i);
    const bool held = input.GetKey(key);
    // A key already held when the recording starts (from the screen before) went down before
    // the run: a replay must not see it go down again. Its share of an axis is recorded there.
    if (frame_ == 0 && held && !input.GetKeyDown(key)) held_[i] = true;
    if (held == held_[i]) continue;
    held_[i] = held;
    Add({{"type", held ? "keyDown" : "keyUp"}, {"key", std::string(KeyName(key))}});
  }
  for (auto& [name, last] : axes_) {
    const float value = input.GetAxis(name);
    if (value == last) continue;
    last = value;
    Add({{"type", "axis"}, {"name", name}, {"value", value}});
  }
  const Vec3 tilt = input.Acceleration();
  if (!tilt_ || *tilt_ != tilt) {
    tilt_ = tilt;
    Add({{"type", "tilt"}, {"acceleration", {tilt.x, tilt.y, tilt.z}}});
  }
  const Vec2 screen(static_cast<float>(std::max(1, Screen::Width())),
                    static_cast<float>(std::max(1, Screen::Height())));
  for (const Touch& t : input.Touches()) {
    const Vec2 at = t.position / screen;
    const Json place = {at.x, at.y};
    switch (t.phase) {
      case TouchPhase::Began:
        touches_[t.fingerId] = at;
        Add({{"type", "touchBegin"}, {"finger", t.fingerId}, {"fraction", place}});
        break;
      case TouchPhase::Moved:
        if (touches_[t.fingerId] == at) break;
        touches_[t.fingerId] = at;
        Add({{"type", "touchMove"}, {"finger", t.fingerId}, {"fraction", place}});
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        touches_.erase(t.fingerId);
        Add({{"type", t.phase == TouchPhase::Ended ? "touchEnd" : "touchCancel"},
             {"finger", t.fingerId},
             {"fraction", place}});
        break;
      case TouchPhase::Stationary: break;
    }
  }
  deltas_.push_back(frameDelta);
  ++frame_;
}

Json InputRecorder::ToJson() const {
  Json out = {{"frames", frame_}, {"events", events_}};
  bool alike = std::all_of(deltas_.begin(), deltas_.end(), [&](float d) { return d == deltas_.front(); });
  if (alike && !deltas_.empty()) {
    out["frameDelta"] = deltas_.front();
  } else {
    out["deltas"] = deltas_;
  }
  return out;
}

std::vector<float> InputRecorder::DeltasOf(const Json& timeline, uint64_t frames) {
  auto valid = [](const Json& d) { return d.is_number() && d.get<double>() > 0 && d.get<double>() <= 1; };
  if (timeline.contains("frameDelta")) {
    if (!valid(timeline["frameDelta"]))
      throw InputScriptError("input timeline: 'frameDelta' must be above 0 and at most 1");
    return std::vector<float>(frames, timeline["frameDelta"].get<float>());
  }
  if (!timeline.contains("deltas") || !timeline["deltas"].is_array() || timeline["deltas"].size() != frames) {
    throw InputScriptError(Str("input timeline: needs 'frameDelta' or ", frames, " 'deltas'"));
  }
  std::vector<float> out;
  for (const Json& d : timeline["deltas"]) {
    if (!valid(d)) throw InputScriptError("input timeline: every delta must be above 0 and at most 1");
    out.push_back(d.get<float>());
  }
  return out;
}

}  // namespace platform
