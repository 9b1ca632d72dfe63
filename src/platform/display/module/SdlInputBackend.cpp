// SDL events to input events. Mouse events SDL makes from fingers (and fingers it makes from
// the mouse) are marked or dropped so one press never becomes two touches.
#include "platform/display/module/SdlInputBackend.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"

namespace platform {

// Each subsystem is started by itself, so a system without sensors, say, still gets keyboard and
// gamepads. Only those that started are noted in subsystems_, which the destructor relies on.
SdlInputBackend::SdlInputBackend() {
  for (Uint32 flag : {SDL_INIT_EVENTS, SDL_INIT_GAMECONTROLLER, SDL_INIT_SENSOR}) {
    if (SDL_InitSubSystem(flag) == 0) {
      subsystems_ |= flag;
    } else {
      log::Info(Str("Input: SDL subsystem ", flag, " unavailable: ", SDL_GetError()));
    }
  }
  if (subsystems_ & SDL_INIT_SENSOR) OpenAccelerometer();
}

SdlInputBackend::~SdlInputBackend() {
  // If the app shut SDL down first, SDL has already closed the devices and they are gone.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
  }
  if (accelerometer_ && SDL_WasInit(SDL_INIT_SENSOR)) SDL_SensorClose(accelerometer_);
  // Stops only what this backend started and what is still running, so the starts and stops SDL
  // counts stay paired.
  Uint32 still = subsystems_ & SDL_WasInit(subsystems_);
  if (still) SDL_QuitSubSystem(still);
}

// Keeps the first accelerometer that opens. One that fails to open is passed over for the next; if
// none opens, accelerometer_ stays null and sensor events are ignored.
void SdlInputBackend::OpenAccelerometer() {
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    accelerometer_ = SDL_SensorOpen(i);
    if (accelerometer_) {
      log::Info(Str("Input: accelerometer '", SDL_SensorGetDeviceName(i), "'"));
      return;
    }
  }
}

void SdlInputBackend::OpenController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  // A device index is only a place in SDL's current list and shifts as gamepads come and go. The
  // instance id stays with the device, so it tells whether this gamepad is already open and keeps
  // it from being listed twice.
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (SDL_GameController* c : controllers_) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return;
  }
  if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) {
    controllers_.push_back(c);
    log::Info(Str("Input: gamepad '", SDL_GameControllerName(c), "'"));
  }
}

// Closes the handle while the list entry is being erased, so controllers_ never keeps a closed
// gamepad. An id that is not in the list changes nothing.
bool SdlInputBackend::CloseController(SDL_JoystickID id) {
  std::erase_if(controllers_, [id](SDL_GameController* c) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != id) return false;
    SDL_GameControllerClose(c);
    return true;
  });
  return !controllers_.empty();
}

// Scancodes name places on the keyboard, not letters, so W, A, S and D stay together on any
// layout. The three ranges rely on Key listing its letters, digits and function keys in SDL's
// order without gaps: SDL_SCANCODE_C is two after A, so it becomes Key::A + 2. Zero is handled by
// itself because SDL puts it after 9.
Key SdlInputBackend::KeyFor(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  }
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
  }
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
  }
  switch (code) {
    case SDL_SCANCODE_0: return Key::Num0;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Escape;  // a phone's back button means "back" as Escape does
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    default: return Key::None;
  }
}

std::optional<PadButton> SdlInputBackend::PadButtonFor(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
    default: return std::nullopt;
  }
}

Vec2 SdlInputBackend::ToPixels(Uint32 windowId, int x, int y) const {
  // Mouse coordinates are in window units; the screen and the 2D list are in drawable pixels,
  // which differ on high-density displays.
  Vec2 scale(1, 1);
  // Without a known window, or with one of no size, the scale stays 1 and the coordinates pass
  // through unchanged.
  if (SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww > 0 && wh > 0) {
      // For a window 800 units wide on a screen of 1600 pixels the scale is 2, so x = 100 becomes
      // 200.
      scale = Vec2(static_cast<float>(Screen::Width()) / static_cast<float>(ww),
                   static_cast<float>(Screen::Height()) / static_cast<float>(wh));
    }
  }
  return Vec2(static_cast<float>(x), static_cast<float>(y)) * scale;
}

void SdlInputBackend::Poll(World& world, Input& input) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(world, input, event);
#ifdef __EMSCRIPTEN__
  // The browser's readings do not come through SDL's queue. However many arrived since the last
  // poll, only the newest is applied, as one tilt event.
  if (std::optional<Vec3> g = motion_.Take()) {
    InputEvent e;
    e.kind = InputEvent::Kind::Tilt;
    e.acceleration = *g;
    input.Apply(e);
  }
#endif
}

void SdlInputBackend::Handle(World& world, Input& input, const SDL_Event& event) {
  InputEvent e;
  // Input tells touches apart by source and finger together, so SDL's fingers cannot be mixed up
  // with scripted or injected ones of the same number.
  e.source = TouchSource::Sdl;
  switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING: world.RequestQuit(); break;
    case SDL_APP_WILLENTERBACKGROUND: world.SetApplicationPaused(true); break;
    case SDL_APP_DIDENTERFOREGROUND: world.SetApplicationPaused(false); break;
    case SDL_WINDOWEVENT:
      // Keys released while another window has focus never reach us: let go of everything.
      // Losing focus interrupts the game as going to the background does.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        input.ReleaseAll();
        // The pause and its end name the same reason, which sets them apart from the background
        // pause above.
        world.SetApplicationPaused(true, World::PauseReason::FocusLost);
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        world.SetApplicationPaused(false, World::PauseReason::FocusLost);
      }
      break;

    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key keeps sending key-downs. Dropping them here also keeps a held F11 from
      // switching fullscreen back and forth.
      if (event.key.repeat) break;
      e.kind = InputEvent::Kind::Key;
      e.key = KeyFor(event.key.keysym.scancode);
      e.down = event.type == SDL_KEYDOWN;
      if (e.key != Key::None) input.Apply(e);
      // Comes after Apply, so the game sees the F11 or Enter press as well. Only the press
      // toggles, not the release.
      bool toggle = e.down && (e.key == Key::F11 || (e.key == Key::Enter && (event.key.keysym.mod & KMOD_ALT)));
      if (toggle && input.onToggleFullscreen) input.onToggleFullscreen();
      break;
    }

    case SDL_MOUSEMOTION:
      e.kind = InputEvent::Kind::MouseMove;
      // A mouse event SDL made from a finger still moves the pointer, but the mark keeps Input
      // from making a second touch of it.
      e.synthetic = event.motion.which == SDL_TOUCH_MOUSEID;
      e.position = ToPixels(event.motion.windowID, event.motion.x, event.motion.y);
      input.Apply(e);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      Uint8 b = event.button.button;
      // Further mouse buttons have no counterpart in MouseButton and are dropped before the choice
      // below, which would otherwise call them Middle.
      if (b != SDL_BUTTON_LEFT && b != SDL_BUTTON_RIGHT && b != SDL_BUTTON_MIDDLE) break;
      e.kind = InputEvent::Kind::MouseButton;
      e.button = b == SDL_BUTTON_LEFT    ? MouseButton::Left
                 : b == SDL_BUTTON_RIGHT ? MouseButton::Right
                                         : MouseButton::Middle;
      e.down = event.type == SDL_MOUSEBUTTONDOWN;
      e.synthetic = event.button.which == SDL_TOUCH_MOUSEID;
      e.position = ToPixels(event.button.windowID, event.button.x, event.button.y);
      input.Apply(e);
      break;
    }

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse already counts as touch 0
      e.kind = event.type == SDL_FINGERDOWN ? InputEvent::Kind::TouchBegin
               : event.type == SDL_FINGERUP ? InputEvent::Kind::TouchEnd
                                            : InputEvent::Kind::TouchMove;
      // Two touch devices may both use the same finger id, so the device id goes into the upper 32
      // bits: device 2, finger 5 gives 2 * 2^32 + 5. The work is done unsigned because ids may be
      // negative.
      e.finger = static_cast<int64_t>((static_cast<uint64_t>(event.tfinger.touchId) << 32) ^
                                      static_cast<uint64_t>(event.tfinger.fingerId));
      // Finger positions run from 0 to 1 across the window, so they are scaled by the screen size
      // directly and skip ToPixels: 0.25 on a screen 1280 wide is 320.
      e.position = Vec2(event.tfinger.x * static_cast<float>(Screen::Width()),
                        event.tfinger.y * static_cast<float>(Screen::Height()));
      input.Apply(e);
      break;

    // `which` is a device index when a gamepad is added but an instance id when one is removed, as
    // OpenController and CloseController expect.
    case SDL_CONTROLLERDEVICEADDED: OpenController(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Sticks and d-pad keep their last value until told otherwise, and an unplugged gamepad
      // sends nothing more. With no gamepad left they are centred here, or a stick held at that
      // moment would go on steering.
      if (!CloseController(event.cdevice.which)) {
        input.SetPadStickX(0);
        input.SetPadStickY(0);
        input.SetPadDpad(Vec2(0, 0));
      }
      break;
    case SDL_CONTROLLERAXISMOTION: {
      // The axis runs from -32768 to 32767, so full left would come out just below -1 without the
      // limit.
      float v = std::max(-1.0f, static_cast<float>(event.caxis.value) / 32767.0f);
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) input.SetPadStickX(v);
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) input.SetPadStickY(-v);  // SDL's y grows downwards
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      if (std::optional<PadButton> b = PadButtonFor(event.cbutton.button)) {
        e.kind = InputEvent::Kind::PadButton;
        e.pad = *b;
        e.down = event.type == SDL_CONTROLLERBUTTONDOWN;
        input.Apply(e);
      }
      // The d-pad also acts as an axis. It is read afresh from the gamepad's state, not tallied
      // from events, so left and right held together give 0 and letting go of one leaves the other
      // in effect.
      SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cbutton.which);
      if (!pad) break;
      auto held = [pad](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(pad, b) ? 1.0f : 0.0f; };
      input.SetPadDpad(Vec2(held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - held(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                            held(SDL_CONTROLLER_BUTTON_DPAD_UP) - held(SDL_CONTROLLER_BUTTON_DPAD_DOWN)));
      break;
    }

    case SDL_SENSORUPDATE:
      // Other sensors, such as a gyroscope, report through the same event and are left out.
      if (accelerometer_ && event.sensor.which == SDL_SensorGetInstanceID(accelerometer_)) {
        // SDL reports the push away from the earth in m/s^2 (flat on its back: +z); the game
        // reads the pull in g, so that tilting the right edge down gives x > 0.
        e.kind = InputEvent::Kind::Tilt;
        // With the right edge straight down the push is about -9.8 on x, which becomes +1.
        e.acceleration = -Vec3(event.sensor.data[0], event.sensor.data[1], event.sensor.data[2]) / SDL_STANDARD_GRAVITY;
        input.Apply(e);
      }
      break;
    default: break;
  }
}

}  // namespace platform
