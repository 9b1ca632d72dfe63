// The window system: windows with an OpenGL context, the event queue, the system's browser and
// its preferred locales. It sits in the display module (libquorvel_display.so: SDL2 and the X11,
// Wayland and sound-server libraries it pulls in), which only runs that open a window (on screen
// or offscreen) load; headless runs, --help and --describe-types never map SDL.
// Only these interfaces of ours cross between the engine and the module.
//
// The display is a backend above the input and render layers: it implements their interfaces
// (an event source feeding Input through its public calls, the renderer's window maker), and
// the application hands them over when it sets a run up. Neither layer includes this file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/input/EventSource.h"
#include "platform/render/GlWindow.h"

namespace platform {

// The display module's table of entry points.
struct DisplayModule {
  // See OpenGlWindow (render/GlWindow.h).
  OpenGlWindow openWindow;
  // The event queue as an input source: keyboard, mouse, fingers, gamepads, the accelerometer.
  std::unique_ptr<EventSource> (*openEvents)();
  // Hands a checked web address to the system's browser; false and why when it cannot.
  bool (*openUrl)(const std::string& url, std::string* why);
  // The system's preferred locales, most preferred first ("de_AT", "en").
  std::vector<std::string> (*preferredLocales)();
};

// The display module, opened on the first call; nullptr (with one warning) when it cannot be.
const DisplayModule* Display();
// The display module when this run has already opened it, else nullptr; never opens it.
const DisplayModule* DisplayIfOpen();

// The display module's window maker and event queue, for the renderer's options and the input;
// nullptr when the module cannot be opened.
OpenGlWindow WindowMaker();
std::unique_ptr<EventSource> WindowEvents();

}  // namespace platform
