// The input state machine: per-frame key and button edges, touch phases and axes.
#include "platform/input/Input.h"

#include <cmath>
#include <set>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"

namespace platform {
namespace {

// One set of hooks for the whole process, shared by all Input objects and made on first use.
InputUiHooks& Hooks() {
  static InputUiHooks hooks;
  return hooks;
}

constexpr double kDoubleTapSeconds = 0.35;
// Events injected in one frame that fit without allocating (scripts and the autopilot add a few).
constexpr size_t kUsualInjectedEvents = 16;

}  // namespace

Input::Input(InputOptions options) : mouseAsTouch(options.mouseAsTouch), options_(options) {
  injected_.reserve(kUsualInjectedEvents);
  applying_.reserve(kUsualInjectedEvents);
}

Input::~Input() = default;

// Callers get a usable object in any case: a world without its own input falls back to the shared
// neutral one.
Input& Input::Of(World& world) {
  if (Input* in = world.GetService<Input>()) return *in;
  return Neutral();
}

Input& Input::Current() { return World::HasCurrent() ? Of(World::Current()) : Neutral(); }

Input& Input::Neutral() {
  static Input neutral;
  return neutral;
}

void Input::SetUiHooks(InputUiHooks hooks) { Hooks() = std::move(hooks); }

// ---- queries --------------------------------------------------------------------------------

bool Input::GetKeyDown(Key key) const {
  auto i = static_cast<size_t>(key);
  return i < keys_.size() && keys_[i].down;
}

bool Input::GetKeyUp(Key key) const {
  auto i = static_cast<size_t>(key);
  return i < keys_.size() && keys_[i].up;
}

bool Input::AnyKeyDown() const {
  for (const Button& k : keys_) {
    if (k.down) return true;
  }
  return false;
}

// Takes the press away from whoever asks later in this frame. The key stays held, so its release
// is still reported.
bool Input::TakeKeyDown(Key key) {
  if (!GetKeyDown(key)) return false;
  keys_[static_cast<size_t>(key)].down = false;
  return true;
}

bool Input::TakePadButtonDown(PadButton b) {
  if (!GetPadButtonDown(b)) return false;
  pads_[static_cast<size_t>(b)].down = false;
  return true;
}

bool Input::GetMouseButton(MouseButton b) const { return mouseButtons_[static_cast<size_t>(b)].held; }
bool Input::GetMouseButtonDown(MouseButton b) const { return mouseButtons_[static_cast<size_t>(b)].down; }
bool Input::GetMouseButtonUp(MouseButton b) const { return mouseButtons_[static_cast<size_t>(b)].up; }

// Counts only touches that were not covered when they began. The reference points into view_, so
// it lasts until RebuildView runs again.
const Touch& Input::GetTouch(int index) const {
  if (index < 0 || index >= TouchCount()) {
    throw std::out_of_range(Str("Input::GetTouch(", index, "): there are ", TouchCount(), " touches"));
  }
  return view_[static_cast<size_t>(index)];
}

Vec3 Input::Acceleration() const {
  // A scripted tilt hides the sensor until the script clears it.
  if (scriptedTilt_) return *scriptedTilt_;
  return sensorTilt_.value_or(Vec3(0, 0, 0));
}

float Input::StickAxis(float raw, float dpad) const {
  float dz = Clamp(options_.stickDeadZone, 0.0f, 0.95f);
  float v = 0;
  if (std::fabs(raw) > dz) v = std::copysign((std::fabs(raw) - dz) / (1 - dz), raw);
  if (std::fabs(dpad) > std::fabs(v)) v = dpad;
  return Clamp(v, -1.0f, 1.0f);
}

float Input::GetAxis(std::string_view name) const {
  float keys = 0, stick = 0;
  if (name == "Horizontal") {
    // Opposite keys held together cancel to 0, and two keys for the same side still count as 1.
    keys = static_cast<float>((Held(Key::Right) || Held(Key::D)) - (Held(Key::Left) || Held(Key::A)));
    stick = StickAxis(stick_.x, dpad_.x);
  } else if (name == "Vertical") {
    keys = static_cast<float>((Held(Key::Up) || Held(Key::W)) - (Held(Key::Down) || Held(Key::S)));
    stick = StickAxis(stick_.y, dpad_.y);
  } else {
    static std::set<std::string, std::less<>> warned;
    // Insertion succeeds only the first time, so a name asked for every frame is warned about
    // once.
    if (warned.insert(std::string(name)).second) log::Warning(Str("Input: no axis named '", name, "'"));
    return 0;
  }
  float value = keys;
  if (std::fabs(stick) > std::fabs(value)) value = stick;
  // The strongest source wins and a tie keeps the earlier one. An override of 0 therefore cannot
  // silence a held key.
  if (auto it = axisOverrides_.find(name); it != axisOverrides_.end() && std::fabs(it->second) > std::fabs(value)) {
    value = it->second;
  }
  return value;
}

// ---- scripts and injection ------------------------------------------------------------------

void Input::LoadScriptFile(const std::string& path) { script_ = InputScript::Load(path); }

void Input::LoadScript(InputScript script) { script_ = std::move(script); }

// Like the other injections, this only queues the event; BeginFrame applies the queue in order.
void Input::InjectKey(Key key, bool down) {
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.key = key;
  e.down = down;
  injected_.push_back(e);
}

void Input::InjectMouseButton(MouseButton button, bool down, std::optional<Vec2> pixels) {
  InputEvent e;
  e.kind = InputEvent::Kind::MouseButton;
  e.button = button;
  e.down = down;
  // Without a position the click lands wherever the pointer already is.
  e.hasPosition = pixels.has_value();
  e.position = pixels.value_or(Vec2(0, 0));
  injected_.push_back(e);
}

void Input::InjectPadButton(PadButton button, bool down) {
  injected_.push_back(InputEvent{.kind = InputEvent::Kind::PadButton, .pad = button, .down = down});
}

void Input::InjectMousePosition(Vec2 pixels) {
  InputEvent e;
  e.kind = InputEvent::Kind::MouseMove;
  e.position = pixels;
  injected_.push_back(e);
}

void Input::InjectTouch(int finger, TouchPhase phase, Vec2 pixels) {
  InputEvent e;
  e.source = TouchSource::Injected;
  e.finger = finger;
  e.position = pixels;
  switch (phase) {
    case TouchPhase::Began: e.kind = InputEvent::Kind::TouchBegin; break;
    case TouchPhase::Moved: e.kind = InputEvent::Kind::TouchMove; break;
    case TouchPhase::Ended: e.kind = InputEvent::Kind::TouchEnd; break;
    case TouchPhase::Canceled: e.kind = InputEvent::Kind::TouchCancel; break;
    // A finger that rests is the lack of an event, so nothing is queued.
    case TouchPhase::Stationary: return;
  }
  injected_.push_back(e);
}

void Input::SetAxisOverride(const std::string& axis, float value) { axisOverrides_[axis] = Clamp(value, -1.0f, 1.0f); }

void Input::ClearAxisOverride(const std::string& axis) { axisOverrides_.erase(axis); }

// Lets go of everything as if each release had arrived. A key pressed in this same frame still
// comes up a frame later, as Press arranges.
void Input::ReleaseAll() {
  for (Button& k : keys_) Press(k, false);
  for (Button& b : mouseButtons_) Press(b, false);
  for (Button& b : pads_) Press(b, false);
  for (TouchRecord& t : touches_) {
    // EndTouch marks the record but leaves it in touches_, so the loop can go on. Canceled keeps
    // these touches from counting as taps.
    if (!t.released) EndTouch(t.source, t.finger, std::nullopt, TouchPhase::Canceled);
  }
  stick_ = dpad_ = Vec2(0, 0);
  // A pause can call this outside BeginFrame, so the lists that queries read are brought up to
  // date here.
  RebuildView();
}

void Input::OnApplicationPause(World&, bool paused) {
  if (paused) ReleaseAll();
}

// ---- the frame ------------------------------------------------------------------------------

void Input::BeginFrame(World& world) {
  // Has to be set before events arrive, since taps are timed with it. Unscaled time keeps double
  // taps working when the game runs slowed.
  now_ = world.time().unscaledTime;
  // Clears the last frame's edges before new events set theirs. Device events come first, then
  // injected ones, then the script.
  StartFrame();
  if (events_) events_->Poll(world, *this);
  // Swapped with a list kept for it: both keep their room from one frame to the next.
  applying_.swap(injected_);
  // Anything injected while this loop runs goes into the other list and waits for the next frame.
  for (const InputEvent& e : applying_) Apply(e);
  applying_.clear();
  if (script_) {
    InputScriptTarget target;
    target.emit = [this](const InputEvent& e) { Apply(e); };
    target.setAxis = [this](const std::string& axis, float value) { SetAxisOverride(axis, value); };
    target.setTilt = [this](std::optional<Vec3> g) { scriptedTilt_ = g; };
    target.locate = [&world](const std::string& name) -> std::optional<Rect> {
      if (!Hooks().locateWidget) return std::nullopt;
      return Hooks().locateWidget(world, name);
    };
    script_->Advance(world.time().frameCount, now_, target);
  }
  RebuildView();
  // Follows RebuildView so that the hook sees this frame's touches.
  if (Hooks().routePointers) Hooks().routePointers(world, *this);
}

// Ages all state by one frame: edges last a single frame, and releases held back by Press or
// EndTouch take effect now.
void Input::StartFrame() {
  auto advance = [](Button& b) {
    b.down = b.up = false;
    if (b.pendingUp) {
      b.pendingUp = false;
      b.held = false;
      b.up = true;
    }
  };
  for (Button& k : keys_) advance(k);
  for (Button& b : mouseButtons_) advance(b);
  for (Button& b : pads_) advance(b);
  // An ended touch has had its one frame of being seen, so it goes and its finger id is free
  // again.
  size_t erased = std::erase_if(touches_, [this](const TouchRecord& t) {
    bool over = t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    if (over) SetIdUsed(t.touch.fingerId, false);
    return over;
  });
  // Erasing shifts the later records, so the positions stored in liveIndex_ no longer fit.
  if (erased > 0) IndexLiveTouches();
  for (TouchRecord& t : touches_) {
    t.touch.deltaPosition = Vec2(0, 0);
    t.beganThisFrame = false;
    // A touch that began and ended within the last frame shows its end now; others rest until they
    // move.
    t.touch.phase = t.pendingEnd.value_or(TouchPhase::Stationary);
    t.pendingEnd.reset();
  }
}

// Turns raw presses into edges that no frame misses. Down and up within one frame give a press now
// and a release in the next. Down on a key already held changes nothing, so repeated presses make
// no new edge.
void Input::Press(Button& b, bool down) {
  if (down) {
    if (b.pendingUp) {
      b.pendingUp = false;  // up and down again within one frame: simply still held
    } else if (!b.held) {
      b.held = b.down = true;
    }
    return;
  }
  if (!b.held || b.pendingUp) return;
  if (b.down) {
    b.pendingUp = true;  // let the frame see it down; it comes up next frame
  } else {
    b.held = false;
    b.up = true;
  }
}

void Input::Apply(const InputEvent& e) {
  using Kind = InputEvent::Kind;
  switch (e.kind) {
    case Kind::Key:
      if (e.key != Key::None && e.key != Key::Count) Press(keys_[static_cast<size_t>(e.key)], e.down);
      break;
    case Kind::MouseButton: {
      if (e.hasPosition) mouse_ = e.position;
      if (!e.synthetic) mousePresent_ = true;
      Press(mouseButtons_[static_cast<size_t>(e.button)], e.down);
      // A mouse event made from a finger is left out, because that finger arrives as a touch of
      // its own.
      if (e.button == MouseButton::Left && mouseAsTouch && !e.synthetic) {
        if (e.down) {
          BeginTouch(TouchSource::Mouse, 0, mouse_);
        } else {
          EndTouch(TouchSource::Mouse, 0, mouse_, TouchPhase::Ended);
        }
      }
      break;
    }
    case Kind::MouseMove:
      mouse_ = e.position;
      if (!e.synthetic) {
        mousePresent_ = true;
        // Does nothing while the button is up, as there is then no live mouse touch to find.
        MoveTouch(TouchSource::Mouse, 0, mouse_);
      }
      break;
    case Kind::TouchBegin: BeginTouch(e.source, e.finger, e.position); break;
    case Kind::TouchMove:
      if (e.hasPosition) MoveTouch(e.source, e.finger, e.position);
      break;
    case Kind::TouchEnd:
    case Kind::TouchCancel:
      // Without a position the touch ends where it last was.
      EndTouch(e.source, e.finger, e.hasPosition ? std::optional<Vec2>(e.position) : std::nullopt,
               e.kind == Kind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled);
      break;
    case Kind::Tilt: sensorTilt_ = e.acceleration; break;
    case Kind::PadButton:
      if (e.pad != PadButton::Count) Press(pads_[static_cast<size_t>(e.pad)], e.down);
      break;
  }
}

namespace {
std::pair<int, int64_t> LiveKey(TouchSource source, int64_t finger) { return {static_cast<int>(source), finger}; }
}  // namespace

// The pointer is good only until touches_ grows or shrinks.
Input::TouchRecord* Input::FindLive(TouchSource source, int64_t finger) {
  auto it = liveIndex_.find(LiveKey(source, finger));
  return it == liveIndex_.end() ? nullptr : &touches_[it->second];
}

void Input::IndexLiveTouches() {
  liveIndex_.clear();
  for (size_t i = 0; i < touches_.size(); ++i) {
    if (!touches_[i].released) liveIndex_[LiveKey(touches_[i].source, touches_[i].finger)] = i;
  }
}

// Every id below lowestFreeId_ is in use. Freeing a lower one moves the mark back; taking one
// leaves it for FreeFingerId to advance.
void Input::SetIdUsed(int id, bool used) {
  auto at = static_cast<size_t>(id);
  if (at >= idUsed_.size()) idUsed_.resize(at + 1, false);
  idUsed_[at] = used;
  if (!used) lowestFreeId_ = std::min(lowestFreeId_, id);
}

// Gives the preferred id if it is free, else the lowest free one: with 0 and 1 taken the answer is
// 2, and once 0 is released it is 0 again.
int Input::FreeFingerId(int preferred) {
  auto used = [this](int id) { return static_cast<size_t>(id) < idUsed_.size() && idUsed_[static_cast<size_t>(id)]; };
  if (preferred >= 0 && !used(preferred)) return preferred;
  while (used(lowestFreeId_)) ++lowestFreeId_;
  return lowestFreeId_;
}

void Input::BeginTouch(TouchSource source, int64_t finger, Vec2 at) {
  if (FindLive(source, finger)) {
    // A second begin for a finger already down (its end was lost): it simply moved there.
    MoveTouch(source, finger, at);
    return;
  }
  int preferred = -1;
  if (source == TouchSource::Mouse) preferred = 0;
  // Scripts keep their own finger numbers where they can. The limit matters because idUsed_ grows
  // to the largest id taken.
  if ((source == TouchSource::Script || source == TouchSource::Injected) && finger >= 0 && finger < 1000) {
    preferred = static_cast<int>(finger);
  }
  TouchRecord t;
  t.source = source;
  t.finger = finger;
  t.beganThisFrame = true;
  t.touch.fingerId = FreeFingerId(preferred);
  t.touch.position = at;
  t.touch.phase = TouchPhase::Began;
  // A repeated tap may land a little way off: 48 pixels at 160 dpi, and no less than 40 where the
  // density is low or unknown.
  float nearby = std::max(40.0f, Screen::Dpi() * 0.3f);
  bool again =
      lastTapTime_ >= 0 && now_ - lastTapTime_ <= kDoubleTapSeconds && glm::distance(at, lastTapPosition_) <= nearby;
  // The time runs from the end of the last touch to the start of this one, and the count goes on
  // rising, so a third quick tap reports 3.
  t.touch.tapCount = again ? lastTapCount_ + 1 : 1;
  // Decided once, at the start: a touch that begins covered stays out of view_ for its whole life,
  // wherever it moves. If the cover is gone, nothing is covered.
  if (auto cover = cover_.lock()) t.covered = (*cover)(at);
  SetIdUsed(t.touch.fingerId, true);
  // The size before the push is the index the new record will have.
  liveIndex_[LiveKey(source, finger)] = touches_.size();
  touches_.push_back(t);
}

void Input::MoveTouch(TouchSource source, int64_t finger, Vec2 at) {
  TouchRecord* t = FindLive(source, finger);
  if (!t || at == t->touch.position) return;
  // Several moves in one frame add up: 3 pixels and then 4 give a delta of 7. A touch in its first
  // frame keeps the phase Began even if it moves.
  t->touch.deltaPosition += at - t->touch.position;
  t->touch.position = at;
  if (t->touch.phase == TouchPhase::Stationary) t->touch.phase = TouchPhase::Moved;
}

void Input::EndTouch(TouchSource source, int64_t finger, std::optional<Vec2> at, TouchPhase how) {
  // The last stretch is moved first, so it counts in the delta before the phase changes to the
  // end.
  if (at) MoveTouch(source, finger, *at);
  TouchRecord* t = FindLive(source, finger);
  if (!t) return;
  // No longer live from here on, so the same finger can begin a new touch even in this frame,
  // while the old record stays to be seen.
  t->released = true;
  liveIndex_.erase(LiveKey(source, finger));
  // A touch born this frame must first be seen as Began, so its end waits for StartFrame.
  if (t->beganThisFrame) {
    t->pendingEnd = how;
  } else {
    t->touch.phase = how;
  }
  // Canceled touches leave the tap history alone.
  if (how == TouchPhase::Ended) {
    lastTapTime_ = now_;
    lastTapPosition_ = t->touch.position;
    lastTapCount_ = t->touch.tapCount;
  }
}

// Copies the records into the lists that are handed out: all_ has every touch, view_ only the
// uncovered ones.
void Input::RebuildView() {
  view_.clear();
  all_.clear();
  for (const TouchRecord& t : touches_) {
    all_.push_back(t.touch);
    if (!t.covered) view_.push_back(t.touch);
  }
}

}  // namespace platform
