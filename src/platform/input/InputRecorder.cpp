// Recording input as a timeline; see the header.
#include "platform/input/InputRecorder.h"

#include <algorithm>

#include "platform/core/JsonText.h"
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

void InputRecorder::AppendJson(const Event& e, std::string& out) const {
  using Type = Event::Type;
  // The keys in the order the JSON library sorts them.
  switch (e.type) {
    case Type::KeyDown:
    case Type::KeyUp:
      out += "{\"frame\":";
      json_text::AppendNumber(out, e.frame);
      out += ",\"key\":";
      json_text::AppendString(out, KeyName(e.key));
      out += e.type == Type::KeyDown ? ",\"type\":\"keyDown\"}" : ",\"type\":\"keyUp\"}";
      break;
    case Type::Axis:
      out += "{\"frame\":";
      json_text::AppendNumber(out, e.frame);
      out += ",\"name\":";
      json_text::AppendString(out, axes_[static_cast<size_t>(e.axis)].name);
      out += ",\"type\":\"axis\",\"value\":";
      json_text::AppendNumber(out, e.value.x);
      out += '}';
      break;
    case Type::Tilt:
      out += "{\"acceleration\":";
      json_text::AppendArray(out, {e.value.x, e.value.y, e.value.z});
      out += ",\"frame\":";
      json_text::AppendNumber(out, e.frame);
      out += ",\"type\":\"tilt\"}";
      break;
    case Type::TouchBegin:
    case Type::TouchMove:
    case Type::TouchEnd:
    case Type::TouchCancel: {
      const char* names[] = {"touchBegin", "touchMove", "touchEnd", "touchCancel"};
      out += "{\"finger\":";
      json_text::AppendNumber(out, e.finger);
      out += ",\"fraction\":";
      json_text::AppendArray(out, {e.value.x, e.value.y});
      out += ",\"frame\":";
      json_text::AppendNumber(out, e.frame);
      out += ",\"type\":";
      json_text::AppendString(out, names[static_cast<int>(e.type) - static_cast<int>(Type::TouchBegin)]);
      out += '}';
      break;
    }
  }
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
  std::string text;
  AppendJson(text);
  return Json::parse(text);
}

void InputRecorder::AppendJson(std::string& out) const {
  // About what an event takes, so the text is made room for once.
  size_t frames = 0;
  for (const DeltaRun& run : deltas_) frames += deltas_.size() == 1 ? 0 : run.frames;
  out.reserve(out.size() + 64 + events_.size() * 72 + frames * 24);
  const bool oneDelta = deltas_.size() == 1;
  if (!oneDelta) {
    out += "{\"deltas\":[";
    bool first = true;
    for (const DeltaRun& run : deltas_) {
      for (uint32_t i = 0; i < run.frames; ++i) {
        if (!first) out += ',';
        first = false;
        json_text::AppendNumber(out, run.delta);
      }
    }
    out += "],\"events\":[";
  } else {
    out += "{\"events\":[";
  }
  for (size_t i = 0; i < events_.size(); ++i) {
    if (i > 0) out += ',';
    AppendJson(events_[i], out);
  }
  out += ']';
  if (oneDelta) {
    out += ",\"frameDelta\":";
    json_text::AppendNumber(out, deltas_.front().delta);
  }
  out += ",\"frames\":";
  json_text::AppendNumber(out, frame_);
  out += '}';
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
