// Recording input as a timeline; see the header.
#include "platform/input/InputRecorder.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/Screen.h"

namespace platform {

using Json = nlohmann::json;

namespace {
// Made room for at once, for a few minutes of play: changes (a phone's tilt changes every frame),
// and runs of frames alike in length (at 60 frames a second that all differ; a fixed-frame
// recording needs one run). The system maps pages of such blocks only as they are written.
constexpr size_t kReservedEvents = 8192;
constexpr size_t kReservedDeltaRuns = 60 * 60 * 3;
}  // namespace

InputRecorder::InputRecorder() {
  events_.reserve(kReservedEvents);
  deltas_.reserve(kReservedDeltaRuns);
  touches_.reserve(10);
}

Json InputRecorder::ToJson(const Event& e) const {
  using Type = Event::Type;
  // Filled key by key: a braced list makes each pair an array of its own first, and a run ends
  // with thousands of events to write out on one frame.
  Json out(Json::value_t::object);
  switch (e.type) {
    case Type::KeyDown:
    case Type::KeyUp:
      out["type"] = e.type == Type::KeyDown ? "keyDown" : "keyUp";
      out["key"] = std::string(KeyName(e.key));
      break;
    case Type::Axis:
      out["type"] = "axis";
      out["name"] = axes_[static_cast<size_t>(e.axis)].name;
      out["value"] = e.value.x;
      break;
    case Type::Tilt:
      out["type"] = "tilt";
      out["acceleration"] = Json::array({e.value.x, e.value.y, e.value.z});
      break;
    case Type::TouchBegin:
    case Type::TouchMove:
    case Type::TouchEnd:
    case Type::TouchCancel: {
      const char* names[] = {"touchBegin", "touchMove", "touchEnd", "touchCancel"};
      out["type"] = names[static_cast<int>(e.type) - static_cast<int>(Type::TouchBegin)];
      out["finger"] = e.finger;
      out["fraction"] = Json::array({e.value.x, e.value.y});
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
  for (size_t axis = 0; axis < axes_.size(); ++axis) {
    const float value = input.GetAxis(axes_[axis].name);
    if (value != axes_[axis].last) {
      axes_[axis].last = value;
      events_.push_back({Event::Type::Axis, frame_, Key::None, static_cast<uint8_t>(axis), 0, Vec3(value, 0, 0)});
    }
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
    auto finger =
        std::find_if(touches_.begin(), touches_.end(), [&](const FingerPlace& f) { return f.finger == t.fingerId; });
    switch (t.phase) {
      case TouchPhase::Began:
        if (finger == touches_.end()) {
          touches_.push_back({t.fingerId, at});
        } else {
          finger->at = at;
        }
        events_.push_back(touch);
        break;
      case TouchPhase::Moved:
        // A finger first seen moving counts as having been at the origin.
        if (finger == touches_.end()) finger = touches_.insert(touches_.end(), {t.fingerId, Vec2(0, 0)});
        if (finger->at == at) break;
        finger->at = at;
        events_.push_back(touch);
        events_.back().type = Event::Type::TouchMove;
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (finger != touches_.end()) touches_.erase(finger);
        events_.push_back(touch);
        events_.back().type = t.phase == TouchPhase::Ended ? Event::Type::TouchEnd : Event::Type::TouchCancel;
        break;
      case TouchPhase::Stationary: break;
    }
  }
  if (deltas_.empty() || deltas_.back().delta != frameDelta) {
    deltas_.push_back({frameDelta, 1});
  } else {
    ++deltas_.back().frames;
  }
  ++frame_;
}

Json InputRecorder::ToJson() const {
  Json events = Json::array();
  events.get_ref<Json::array_t&>().reserve(events_.size());
  for (const Event& e : events_) events.push_back(ToJson(e));
  Json out = {{"frames", frame_}, {"events", std::move(events)}};
  if (deltas_.size() == 1) {
    out["frameDelta"] = deltas_.front().delta;
  } else {
    Json deltas = Json::array();
    for (const DeltaRun& run : deltas_) {
      for (uint32_t i = 0; i < run.frames; ++i) deltas.push_back(run.delta);
    }
    out["deltas"] = std::move(deltas);
  }
  return out;
}

std::vector<float> InputRecorder::DeltasOf(const Json& timeline, uint64_t frames) {
  auto valid = [](const Json& d) { return d.is_number() && d.get<double>() > 0 && d.get<double>() <= 1; };
  if (timeline.contains("frameDelta")) {
    if (!valid(timeline["frameDelta"]))
      throw InputScriptError("input timeline: 'frameDelta' must be above 0 and at most 1");
    return {timeline["frameDelta"].get<float>()};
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
