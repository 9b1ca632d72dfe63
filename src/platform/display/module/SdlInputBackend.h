// Turns SDL's event queue into input events: keyboard, mouse, fingers, gamepads and the
// accelerometer; also the window system's requests to quit, to go to the background and to
// toggle fullscreen (F11, Alt+Enter). Window size changes are the renderer's business.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/display/Display.h"
#ifdef __EMSCRIPTEN__
#include "platform/display/module/DeviceMotion.h"
#endif
#include "platform/input/Key.h"

namespace platform {

class SdlInputBackend : public EventSource {
 public:
  SdlInputBackend();
  ~SdlInputBackend() override;
  SdlInputBackend(const SdlInputBackend&) = delete;
  SdlInputBackend& operator=(const SdlInputBackend&) = delete;

  // Drains SDL's queue into the input, through its public calls.
  void Poll(World& world, Input& input) override;
  void Handle(World& world, Input& input, const SDL_Event& event);

  // Our key for an SDL scancode; Key::None when we do not track that key.
  static Key KeyFor(SDL_Scancode code);
  // Our pad button for an SDL game controller button, if we track it.
  static std::optional<PadButton> PadButtonFor(Uint8 button);

 private:
  Vec2 ToPixels(Uint32 windowId, int x, int y) const;
  void OpenController(int deviceIndex);
  // False when no gamepad is left open.
  bool CloseController(SDL_JoystickID id);
  void OpenAccelerometer();

  Uint32 subsystems_ = 0;  // the ones this backend started and must stop
  std::vector<SDL_GameController*> controllers_;
  SDL_Sensor* accelerometer_ = nullptr;
#ifdef __EMSCRIPTEN__
  DeviceMotion motion_;  // the browser's accelerometer, which SDL does not read there
#endif
};

}  // namespace platform
