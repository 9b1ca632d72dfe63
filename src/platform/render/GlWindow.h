// What the drawing renderer draws into: a window with an OpenGL context, or an invisible
// offscreen surface. The window system (the display module) makes them; whoever sets up the
// renderer hands it the maker in its options, so the render layer knows no window system.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

namespace gl {
struct EntryPoints;
}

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
#ifndef __EMSCRIPTEN__
  // The OpenGL functions for this window's context (GlEntryPoints.h).
  virtual const gl::EntryPoints& Functions() const = 0;
#endif
};

// A window (current on this thread) with a context of the requested version; nullptr and why
// ("window: ..." or "OpenGL 3.3: ...") when it cannot be made.
using OpenGlWindow = std::unique_ptr<GlWindow> (*)(const WindowRequest& request, std::string* why);

}  // namespace platform
