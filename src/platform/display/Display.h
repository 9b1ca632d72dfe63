// The window system: windows with an OpenGL context, the event queue, the system's browser and
// its preferred locales. It sits in the display module (libquorvel_display.so: SDL2 and the X11,
// Wayland and sound-server libraries it pulls in), which only runs that open a window (on screen
// or offscreen) load; headless runs, --help and --describe-types never map SDL.
// Only these interfaces of ours cross between the engine and the module.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Input;
class World;

struct WindowRequest {
  std::string title;
  int width = 1, height = 1;
  bool offscreen = false;  // an invisible surface (the offscreen video driver)
  bool fullscreen = false;
  bool gles = false;  // OpenGL ES rather than a desktop core profile
  int major = 3, minor = 3;
};

// A window with its OpenGL context; the video system stays started while one is open.
class GlWindow {
 public:
  virtual ~GlWindow() = default;
  virtual void MakeCurrent() = 0;
  virtual void Swap() = 0;
  virtual void SetVsync(bool on) = 0;
  // Drawable pixels, and the window's size in window units (they differ on high-density screens).
  virtual void DrawableSize(int& width, int& height) const = 0;
  virtual void WindowSize(int& width, int& height) const = 0;
  // Dots per inch of the window's display; 0 when the system does not say.
  virtual float Dpi() const = 0;
  // False, and why, when the window system refuses.
  virtual bool SetFullscreen(bool on, std::string* why) = 0;
  // The window system's id of the window.
  virtual uint32_t Id() const = 0;
};

// Turns the window system's event queue into input events each frame.
class EventPump {
 public:
  virtual ~EventPump() = default;
  virtual void Poll(World& world) = 0;
};

// The display module's table of entry points.
struct DisplayModule {
  // A window (current on this thread) with a context of the requested version; nullptr and why
  // ("window: ..." or "OpenGL 3.3: ...") when it cannot be made.
  std::unique_ptr<GlWindow> (*openWindow)(const WindowRequest& request, std::string* why);
  // The event queue feeding `input`: keyboard, mouse, fingers, gamepads, the accelerometer.
  std::unique_ptr<EventPump> (*openEvents)(Input& input);
  // Hands a checked web address to the system's browser; false and why when it cannot.
  bool (*openUrl)(const std::string& url, std::string* why);
  // The system's preferred locales, most preferred first ("de_AT", "en").
  std::vector<std::string> (*preferredLocales)();
};

// The display module, opened on the first call; nullptr (with one warning) when it cannot be.
const DisplayModule* Display();
// The display module when this run has already opened it, else nullptr; never opens it.
const DisplayModule* DisplayIfOpen();

}  // namespace platform
