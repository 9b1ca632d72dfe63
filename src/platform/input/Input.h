// The player's input for one World, rebuilt at the input step of every frame (frame step 1):
// keys, named axes, mouse, touches and device tilt. Sources can be combined: an event source
// polled each frame (the window system's queue: keyboard, mouse, fingers, gamepads,
// accelerometer; see EventSource.h), an input script (see InputScript.h for the file format) and
// events injected by tests. Every source goes through the same path, so a scripted or injected
// tap is indistinguishable from a finger.
//
//   Input* input = world.AddService(std::make_unique<Input>());
//   input->SetEventSource(WindowEvents());  // the display module's queue, where there is a window
//   if (Input::Of(world).GetKeyDown(Key::Space)) Jump();
//   float steer = Input::Of(world).GetAxis("Horizontal");
//
// Events injected between frames take effect at the next frame's input step, as real ones do.
// A key pressed and released within one frame reads as down in that frame and up in the next,
// and likewise a touch that begins and ends within one frame, so no press is ever lost.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Service.h"
#include "platform/input/EventSource.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputScript.h"
#include "platform/render/Draw2D.h"

namespace platform {

class Input;

struct InputOptions {
  // The primary mouse button acts as touch 0 (desktop play of a touch game).
  bool mouseAsTouch = true;
  // Gamepad stick travel that reads as 0, as a fraction of full travel.
  float stickDeadZone = 0.2f;
};

// What the user-interface layer lends the input layer, set once at start-up.
struct InputUiHooks {
  // The screen rectangle of the active widget with this object name or path (script clicks).
  std::function<std::optional<Rect>(World&, const std::string&)> locateWidget;
  // Runs at the end of every input step to hand this frame's touches to the widgets.
  std::function<void(World&, Input&)> routePointers;
};

class Input : public Service {
 public:
  explicit Input(InputOptions options = {});
  ~Input() override;

  // The world's input, or a neutral one (nothing held, no touches) when it has none.
  static Input& Of(World& world);
  // The same for the current World.
  static Input& Current();
  static void SetUiHooks(InputUiHooks hooks);

  // --- keys and axes -----------------------------------------------------------------------
  bool GetKey(Key key) const { return Held(key); }
  bool GetKeyDown(Key key) const;  // went down this frame
  bool GetKeyUp(Key key) const;    // came up this frame
  bool AnyKeyDown() const;
  // Whether the key went down this frame; a yes is taken, so readers later in the frame see no
  // press (a menu that acted on the press keeps it from the game).
  bool TakeKeyDown(Key key);

  // --- gamepad buttons (any pad; the stick and d-pad also feed the axes) ----------------------
  bool GetPadButton(PadButton b) const { return pads_[static_cast<size_t>(b)].held; }
  bool GetPadButtonDown(PadButton b) const { return pads_[static_cast<size_t>(b)].down; }
  bool GetPadButtonUp(PadButton b) const { return pads_[static_cast<size_t>(b)].up; }
  bool TakePadButtonDown(PadButton b);
  // The left stick, -1..1 with y up, its dead zone taken out.
  Vec2 PadStick() const { return {StickAxis(stick_.x, 0), StickAxis(stick_.y, 0)}; }
  // "Horizontal": Left/A -1, Right/D +1, the gamepad's left stick or d-pad, a script's or a
  // test's value: whichever is furthest from 0. "Vertical" likewise with Up/W, Down/S.
  float GetAxis(std::string_view name) const;

  // --- mouse -------------------------------------------------------------------------------
  bool GetMouseButton(MouseButton b) const;
  bool GetMouseButtonDown(MouseButton b) const;
  bool GetMouseButtonUp(MouseButton b) const;
  Vec2 MousePosition() const { return mouse_; }  // window pixels, origin top left
  // Whether a pointing mouse has been seen (hover only makes sense then).
  bool MousePresent() const { return mousePresent_; }

  // --- touches -----------------------------------------------------------------------------
  int TouchCount() const { return static_cast<int>(view_.size()); }
  // Throws std::out_of_range for an index outside 0..TouchCount()-1.
  const Touch& GetTouch(int index) const;
  const std::vector<Touch>& Touches() const { return view_; }

  // Something drawn over the game that takes the touches landing on it (a full-screen ad, a
  // banner): a touch that begins where `covers` says so is kept from the game and its widgets
  // for its whole life, and only AllTouches() shows it. The cover stays as long as its owner
  // keeps the function alive.
  using PointerCover = std::function<bool(Vec2 pixel)>;
  void SetPointerCover(std::weak_ptr<const PointerCover> covers) { cover_ = std::move(covers); }
  // Whether a touch beginning at this pixel would land on the cover.
  bool Covered(Vec2 pixel) const {
    auto cover = cover_.lock();
    return cover && (*cover)(pixel);
  }
  // Every touch, those under a cover included.
  const std::vector<Touch>& AllTouches() const { return all_; }

  // --- tilt --------------------------------------------------------------------------------
  // In g: x positive when the device tilts right, z -1 lying flat face up. A scripted value
  // wins over the device's; without either, (0, 0, 0).
  Vec3 Acceleration() const;

  // --- settings and the app's hooks --------------------------------------------------------
  bool mouseAsTouch = true;
  // Called for F11 and Alt+Enter.
  std::function<void()> onToggleFullscreen;

  // --- scripts and injected events ---------------------------------------------------------
  // Throws InputScriptError when the file is missing or wrong.
  void LoadScriptFile(const std::string& path);
  void LoadScript(InputScript script);
  const InputScript* Script() const { return script_ ? &*script_ : nullptr; }

  void InjectKey(Key key, bool down);
  // At the current mouse position, or at `pixels` when given.
  void InjectMouseButton(MouseButton button, bool down, std::optional<Vec2> pixels = std::nullopt);
  void InjectMousePosition(Vec2 pixels);
  void InjectPadButton(PadButton button, bool down);
  // Phase Began, Moved, Ended or Canceled (Stationary is ignored) of the injected finger.
  void InjectTouch(int finger, TouchPhase phase, Vec2 pixels);
  void InjectEvent(const InputEvent& event) { injected_.push_back(event); }
  // Holds an axis at this value until cleared (combined with the keys as GetAxis says).
  void SetAxisOverride(const std::string& axis, float value);
  void ClearAxisOverride(const std::string& axis);
  // A scripted tilt; nothing gives the device's own reading back.
  void SetAcceleration(std::optional<Vec3> g) { scriptedTilt_ = g; }
  // Lets go of every key, button and touch (focus lost, app sent to the background).
  void ReleaseAll();

  // --- an event source polled each frame ---------------------------------------------------
  // Polled at the start of every input step, before the injected events and the script. Headless
  // runs have none. The window system has one queue per process: one such source at a time.
  void SetEventSource(std::unique_ptr<EventSource> source) { events_ = std::move(source); }
  // An event of the source being polled: applied at once, in the order the source hands them in
  // (InjectEvent instead waits for the next input step).
  void Apply(const InputEvent& e);
  // The gamepad's left stick as the pad reports it (each axis -1..1, y up, before the dead zone)
  // and its d-pad; each call sets what it names and keeps the rest.
  void SetPadStickX(float x) { stick_.x = x; }
  void SetPadStickY(float y) { stick_.y = y; }
  void SetPadDpad(Vec2 dpad) { dpad_ = dpad; }

  // --- the frame ---------------------------------------------------------------------------
  void BeginFrame(World& world) override;
  void OnApplicationPause(World&, bool paused) override;

 private:
  static Input& Neutral();

  struct TouchRecord {
    Touch touch;
    TouchSource source = TouchSource::Injected;
    int64_t finger = 0;
    bool beganThisFrame = false;
    std::optional<TouchPhase> pendingEnd;  // ended in the frame it began: shown next frame
    bool released = false;                 // its source finger has lifted
    bool covered = false;                  // began on a cover over the game
  };
  struct Button {
    bool held = false, down = false, up = false, pendingUp = false;
  };

  bool Held(Key key) const {
    auto i = static_cast<size_t>(key);
    return i < keys_.size() && keys_[i].held;
  }
  void StartFrame();
  static void Press(Button& b, bool down);
  void BeginTouch(TouchSource source, int64_t finger, Vec2 at);
  void MoveTouch(TouchSource source, int64_t finger, Vec2 at);
  void EndTouch(TouchSource source, int64_t finger, std::optional<Vec2> at, TouchPhase how);
  TouchRecord* FindLive(TouchSource source, int64_t finger);
  int FreeFingerId(int preferred);
  void SetIdUsed(int id, bool used);
  void IndexLiveTouches();
  float StickAxis(float raw, float dpad) const;
  void RebuildView();

  InputOptions options_;
  std::array<Button, kKeyCount> keys_{};
  std::array<Button, kMouseButtonCount> mouseButtons_{};
  std::array<Button, kPadButtonCount> pads_{};
  Vec2 mouse_{0, 0};
  bool mousePresent_ = false;
  std::vector<TouchRecord> touches_;
  // Lookups that keep thousands of simultaneous touches cheap: where each touch whose finger is
  // still down sits in touches_, which finger ids the records hold, and no free id lies below
  // lowestFreeId_.
  std::map<std::pair<int, int64_t>, size_t> liveIndex_;
  std::vector<bool> idUsed_;
  int lowestFreeId_ = 0;
  std::vector<Touch> view_;  // what the game sees
  std::vector<Touch> all_;
  std::weak_ptr<const PointerCover> cover_;
  double now_ = 0;  // real time of this frame
  double lastTapTime_ = -1;
  Vec2 lastTapPosition_{0, 0};
  int lastTapCount_ = 0;
  Vec2 stick_{0, 0};  // gamepad left stick, -1..1, y up
  Vec2 dpad_{0, 0};
  std::optional<Vec3> sensorTilt_;
  std::optional<Vec3> scriptedTilt_;
  std::map<std::string, float, std::less<>> axisOverrides_;
  std::vector<InputEvent> injected_;
  std::vector<InputEvent> applying_;  // the injected events being applied this frame
  std::optional<InputScript> script_;
  std::unique_ptr<EventSource> events_;
};

}  // namespace platform
