// Recording input as a timeline; see the header.
#include "platform/input/InputRecorder.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/Screen.h"

namespace platform {

using Json = nlohmann::json;

Json InputRecorder::ToJson(const Event& e) const {
  using Type = Event::Type;
  Json out;
  switch (e.type) {
    case Type::KeyDown:
    case Type::KeyUp:
      out = {{"type", e.type == Type::KeyDown ? "keyDown" : "keyUp"}, {"key", std::string(KeyName(e.key))}};
      break;
    case Type::Axis:
      out = {{"type", "axis"}, {"name", std::next(axes_.begin(), e.axis)->first}, {"value", e.value.x}};
      break;
    case Type::Tilt: out = {{"type", "tilt"}, {"acceleration", {e.value.x, e.value.y, e.value.z}}}; break;
    case Type::TouchBegin:
    case Type::TouchMove:
    case Type::TouchEnd:
    case Type::TouchCancel: {
      const char* names[] = {"touchBegin", "touchMove", "touchEnd", "touchCancel"};
      out = {{"type", names[static_cast<int>(e.type) - static_cast<int>(Type::TouchBegin)]},
             {"finger", e.finger},
             {"fraction", {e.value.x, e.value.y}}};
      break;
    }
  }
  out["frame"] = e.frame;
  return out;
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
    events_.push_back({held ? Event::Type::KeyDown : Event::Type::KeyUp, frame_, key});
  }
  int axis = 0;
  for (auto& [name, last] : axes_) {
    const float value = input.GetAxis(name);
    if (value != last) {
      last = value;
      events_.push_back({Event::Type::Axis, frame_, Key::None, axis, 0, Vec3(value, 0, 0)});
    }
    ++axis;
  }
  const Vec3 tilt = input.Acceleration();
  if (!tilt_ || *tilt_ != tilt) {
    tilt_ = tilt;
    events_.push_back({Event::Type::Tilt, frame_, Key::None, 0, 0, tilt});
  }
  const Vec2 screen(static_cast<float>(std::max(1, Screen::Width())),
                    static_cast<float>(std::max(1, Screen::Height())));
  for (const Touch& t : input.Touches()) {
    const Vec2 at = t.position / screen;
    const Event touch{Event::Type::TouchBegin, frame_, Key::None, 0, t.fingerId, Vec3(at, 0)};
    switch (t.phase) {
      case TouchPhase::Began:
        touches_[t.fingerId] = at;
        events_.push_back(touch);
        break;
      case TouchPhase::Moved:
        if (touches_[t.fingerId] == at) break;
        touches_[t.fingerId] = at;
        events_.push_back(touch);
        events_.back().type = Event::Type::TouchMove;
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        touches_.erase(t.fingerId);
        events_.push_back(touch);
        events_.back().type = t.phase == TouchPhase::Ended ? Event::Type::TouchEnd : Event::Type::TouchCancel;
        break;
      case TouchPhase::Stationary: break;
    }
  }
  deltas_.push_back(frameDelta);
  ++frame_;
}

Json InputRecorder::ToJson() const {
  Json events = Json::array();
  for (const Event& e : events_) events.push_back(ToJson(e));
  Json out = {{"frames", frame_}, {"events", std::move(events)}};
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
