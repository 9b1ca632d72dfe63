// Reading and playing input timelines; see the header for the file format.
#include "platform/input/InputScript.h"

#include <fstream>
#include <map>

#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/StopRequest.h"
#include "platform/render/Screen.h"

namespace platform {
namespace {

using Json = nlohmann::json;

// Turns a JSON timeline into checked events and plays them through the callbacks of an
// InputScriptTarget. Load reads the file and passes the document to Parse, which throws on the
// first bad event, so Fire can rely on the fields each type needs. Advance then takes the current
// frame and time, emits the releases that have come due and hands due events to Fire in list
// order. Fire queues the second half of key presses and clicks as releases for a later Advance.
// The fired flags and the release queue carry the state between calls.
struct Where {
  const std::string& source;
  size_t index;
  [[noreturn]] void Fail(const std::string& problem) const {
    throw InputScriptError(Str("input script ", source, ": event ", index, ": ", problem));
  }
};

// JSON integers pass as numbers too, so [300, 1500] is accepted as well as [0.5, 0.8]. The field
// name serves only the error text.
Vec2 ReadPair(const Json& j, const char* field, const Where& at) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
    at.Fail(Str("'", field, "' must be a list of two numbers"));
  }
  return {j[0].get<float>(), j[1].get<float>()};
}

int ReadFrames(const Json& e, const Where& at) {
  if (!e.contains("frames")) return 1;
  const Json& f = e["frames"];
  // The range is checked on the 64-bit value, so the narrowing to int below cannot change it.
  if (!f.is_number_integer() || f.get<int64_t>() < 1 || f.get<int64_t>() > 1000000) {
    at.Fail("'frames' must be a whole number of at least 1");
  }
  return f.get<int>();
}

}  // namespace

InputScript InputScript::Parse(const Json& doc, const std::string& source) {
  InputScript script;
  script.source_ = source;
  // A pointer lets a bare list and the list inside an object share the loop below without copying
  // either.
  const Json* list = &doc;
  if (doc.is_object()) {
    if (!doc.contains("events")) throw InputScriptError("input script " + source + ": no \"events\" list");
    list = &doc["events"];
  }
  if (!list->is_array()) throw InputScriptError("input script " + source + ": \"events\" must be a list");

  static const std::map<std::string, Type> kTypes = {{"keyDown", Type::KeyDown},
                                                     {"keyUp", Type::KeyUp},
                                                     {"keyPress", Type::KeyPress},
                                                     {"touchBegin", Type::TouchBegin},
                                                     {"touchMove", Type::TouchMove},
                                                     {"touchEnd", Type::TouchEnd},
                                                     {"touchCancel", Type::TouchCancel},
                                                     {"tilt", Type::Tilt},
                                                     {"axis", Type::Axis},
                                                     {"click", Type::Click}};

  for (size_t i = 0; i < list->size(); ++i) {
    // Leaves by exception, so a stop request during a long list never yields a half-read script.
    ThrowIfStopRequested();
    const Json& j = (*list)[i];
    Where at{source, i};
    if (!j.is_object()) at.Fail("must be an object");
    Event e;
    bool hasFrame = j.contains("frame"), hasTime = j.contains("time");
    // Equal flags mean both or neither were given, so one comparison rejects both cases.
    if (hasFrame == hasTime) at.Fail("needs exactly one of \"frame\" and \"time\"");
    if (hasFrame) {
      if (!j["frame"].is_number_integer() || j["frame"].get<int64_t>() < 0)
        at.Fail("'frame' must be a whole number >= 0");
      // Setting this optional is what makes Advance compare frames; a time event leaves it empty.
      e.frame = j["frame"].get<uint64_t>();
    } else {
      if (!j["time"].is_number() || j["time"].get<double>() < 0) at.Fail("'time' must be a number of seconds >= 0");
      e.time = j["time"].get<double>();
    }
    if (!j.contains("type") || !j["type"].is_string()) at.Fail("needs a \"type\"");
    auto type = kTypes.find(j["type"].get<std::string>());
    if (type == kTypes.end()) at.Fail("unknown type '" + j["type"].get<std::string>() + "'");
    e.type = type->second;

    switch (e.type) {
      case Type::KeyDown:
      case Type::KeyUp:
      case Type::KeyPress: {
        // A "pad" that is not a string falls through to the key branch, where a "key" name is then
        // required.
        if (j.contains("pad") && j["pad"].is_string()) {
          auto pad = PadButtonFromName(j["pad"].get<std::string>());
          if (!pad) at.Fail("unknown pad button '" + j["pad"].get<std::string>() + "'");
          e.pad = *pad;
        } else {
          if (!j.contains("key") || !j["key"].is_string()) at.Fail("needs a \"key\" or \"pad\" name");
          auto key = KeyFromName(j["key"].get<std::string>());
          if (!key) at.Fail("unknown key '" + j["key"].get<std::string>() + "'");
          e.key = *key;
        }
        if (e.type == Type::KeyPress) e.frames = ReadFrames(j, at);
        break;
      }
      case Type::TouchBegin:
      case Type::TouchMove:
      case Type::TouchEnd:
      case Type::TouchCancel: {
        if (j.contains("finger")) {
          if (!j["finger"].is_number_integer() || j["finger"].get<int64_t>() < 0)
            at.Fail("'finger' must be a whole number >= 0");
          e.finger = j["finger"].get<int64_t>();
        }
        if (j.contains("position") && j.contains("fraction")) at.Fail("give \"position\" or \"fraction\", not both");
        if (j.contains("position")) e.position = ReadPair(j["position"], "position", at);
        if (j.contains("fraction")) {
          e.position = ReadPair(j["fraction"], "fraction", at);
          e.fraction = true;
        }
        // An end or cancel may leave the position empty; Fire then marks the event as having none.
        bool needsPlace = e.type == Type::TouchBegin || e.type == Type::TouchMove;
        if (needsPlace && !e.position) at.Fail("needs a \"position\" or a \"fraction\"");
        break;
      }
      case Type::Tilt: {
        if (!j.contains("acceleration")) at.Fail("needs an \"acceleration\"");
        const Json& a = j["acceleration"];
        // Null leaves the optional empty, and Fire passes that on to setTilt. A missing field is
        // an error, so the override is not dropped by accident.
        if (!a.is_null()) {
          if (!a.is_array() || a.size() != 3 || !a[0].is_number() || !a[1].is_number() || !a[2].is_number()) {
            at.Fail("'acceleration' must be a list of three numbers or null");
          }
          e.acceleration = Vec3(a[0].get<float>(), a[1].get<float>(), a[2].get<float>());
        }
        break;
      }
      case Type::Axis: {
        if (!j.contains("name") || !j["name"].is_string()) at.Fail("needs an axis \"name\"");
        e.name = j["name"].get<std::string>();
        if (e.name != "Horizontal" && e.name != "Vertical") at.Fail("unknown axis '" + e.name + "'");
        if (!j.contains("value") || !j["value"].is_number()) at.Fail("needs a number \"value\"");
        // Out-of-range values are limited, not rejected: 1.5 becomes 1.
        e.value = Clamp(j["value"].get<float>(), -1.0f, 1.0f);
        break;
      }
      case Type::Click: {
        if (!j.contains("target") || !j["target"].is_string() || j["target"].get<std::string>().empty()) {
          at.Fail("needs a \"target\" widget name");
        }
        e.name = j["target"].get<std::string>();
        e.frames = ReadFrames(j, at);
        break;
      }
    }
    script.events_.push_back(std::move(e));
  }
  return script;
}

InputScript InputScript::Load(const std::string& path) {
  std::optional<Json> doc;
  try {
    // File errors are rethrown as InputScriptError, so a caller handles an unreadable file and a
    // bad event the same way.
    doc = ReadJsonFile(path, file_limits::kRecord);
  } catch (const JsonFileError& e) {
    throw InputScriptError(std::string("input script ") + e.what());
  }
  if (!doc) throw InputScriptError("input script " + path + ": cannot be opened");
  return Parse(*doc, path);
}

size_t InputScript::Remaining() const {
  size_t n = releases_.size();
  // Each unfired event adds one. A lone keyPress counts 1 before it fires, still 1 while its
  // release waits, and 0 after that.
  for (const Event& e : events_) n += !e.fired;
  return n;
}

void InputScript::Advance(uint64_t worldFrame, double realTime, const InputScriptTarget& target) {
  // Keeps the unsigned subtraction below from wrapping, and holds back time events as well as
  // frame events until the origin is reached.
  if (worldFrame < origin_) return;
  const uint64_t frame = worldFrame - origin_;
  // Releases scheduled by earlier frames go first, so a press held for N frames is up on frame N.
  std::vector<Release> due;
  // Due releases leave the queue before any callback runs, so emitting never happens in the middle
  // of the erase.
  std::erase_if(releases_, [&](const Release& r) {
    if (r.frame > frame) return false;
    due.push_back(r);
    return true;
  });
  for (const Release& r : due) target.emit(r.event);

  // Absorbs rounding in the clock: an event at 2.0 s already fires at 1.9999995 s.
  constexpr double kEpsilon = 1e-6;
  // Events already fired at the start of the list are not looked at again.
  while (firstUnfired_ < events_.size() && events_[firstUnfired_].fired) ++firstUnfired_;
  for (size_t i = firstUnfired_; i < events_.size(); ++i) {
    Event& e = events_[i];
    // The list need not be sorted by time, so fired events can also sit behind one that still
    // waits.
    if (e.fired) continue;
    // The rest waits; the game is about to end and should not be held up by a long timeline.
    if (StopRequested()) return;
    // At or after, not equal, so an event whose exact frame was skipped fires on the next call.
    bool isDue = e.frame ? frame >= *e.frame : realTime + kEpsilon >= e.time;
    if (!isDue) continue;
    e.fired = true;
    Fire(e, frame, target);
  }
}

void InputScript::Fire(const Event& e, uint64_t frame, const InputScriptTarget& target) {
  // Call only when a position is set. Fractions are scaled by the screen size at firing time:
  // [0.5, 0.8] on a 1000 by 2000 screen gives (500, 1600).
  auto place = [&]() -> Vec2 {
    Vec2 p = *e.position;
    if (e.fraction) p *= Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    return p;
  };
  InputEvent ev;
  ev.source = TouchSource::Script;
  switch (e.type) {
    case Type::KeyDown:
    case Type::KeyUp:
    case Type::KeyPress:
      ev.kind = e.pad ? InputEvent::Kind::PadButton : InputEvent::Kind::Key;
      ev.key = e.key;
      // The A is only a filler for keyboard events, whose kind is Key.
      ev.pad = e.pad.value_or(PadButton::A);
      ev.down = e.type != Type::KeyUp;
      target.emit(ev);
      if (e.type == Type::KeyPress) {
        ev.down = false;
        // The release is the same event with down cleared. Pressed on frame 10 with frames 2, it
        // is stored for frame 12; frames is at least 1, so press and release never share a frame.
        releases_.push_back({frame + static_cast<uint64_t>(e.frames), ev});
      }
      break;
    case Type::TouchBegin:
    case Type::TouchMove:
    case Type::TouchEnd:
    case Type::TouchCancel:
      ev.kind = e.type == Type::TouchBegin  ? InputEvent::Kind::TouchBegin
                : e.type == Type::TouchMove ? InputEvent::Kind::TouchMove
                : e.type == Type::TouchEnd  ? InputEvent::Kind::TouchEnd
                                            : InputEvent::Kind::TouchCancel;
      ev.finger = e.finger;
      if (e.position) {
        ev.position = place();
      } else {
        ev.hasPosition = false;
      }
      target.emit(ev);
      break;
    case Type::Tilt: target.setTilt(e.acceleration); break;
    case Type::Axis: target.setAxis(e.name, e.value); break;
    case Type::Click: {
      // An unset locate callback is treated like a widget that was not found.
      std::optional<Rect> r = target.locate ? target.locate(e.name) : std::nullopt;
      if (!r) {
        log::Warning(Str("input script ", source_, ": click on '", e.name, "' skipped: no active widget by that name"));
        // Advance has already marked the event as fired, so a skipped click is not tried again.
        break;
      }
      ev.kind = InputEvent::Kind::TouchBegin;
      // Counts down from -1, while Parse allows only fingers of 0 and up, so a click never shares
      // a number with a scripted touch or another click.
      ev.finger = nextClickFinger_--;
      ev.position = {r->x + r->width * 0.5f, r->y + r->height * 0.5f};
      target.emit(ev);
      ev.kind = InputEvent::Kind::TouchEnd;
      // Keeps the finger and position of the touch above, so the finger lifts where it went down
      // even if the widget has moved since.
      releases_.push_back({frame + static_cast<uint64_t>(e.frames), ev});
      break;
    }
  }
}

}  // namespace platform
