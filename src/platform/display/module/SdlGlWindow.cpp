// Windows and OpenGL contexts with SDL's video system, started for the first window and stopped
// with the last.
#include <SDL.h>

#include <string>

#ifndef __EMSCRIPTEN__
#include <epoxy/gl.h>

#include "platform/render/GlEntryPoints.h"
#endif

#include "platform/core/Log.h"
#include "platform/display/module/DisplayEntries.h"

namespace platform::sdl {
namespace {

#ifndef __EMSCRIPTEN__
// libepoxy finds each function for whichever context is current when it is first called.
const gl::EntryPoints kEpoxyFunctions = {
#define QUORVEL_GL_ENTRY(type, name) &epoxy_gl##name,
    QUORVEL_GL_FUNCTIONS(QUORVEL_GL_ENTRY)
#undef QUORVEL_GL_ENTRY
        epoxy_is_desktop_gl,
    epoxy_gl_version};
#endif

// Owns the window, its context and one start of SDL's video system, and gives them back in that
// order. Copying is off because two owners would close the same handles twice.
class SdlGlWindow : public GlWindow {
 public:
  SdlGlWindow(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}
  ~SdlGlWindow() override {
    // The context is null when OpenWindow could not create one; the window still has to go.
    if (context_) SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    // Pairs with the start in StartVideo. SDL counts starts, so other open windows keep video
    // running.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SdlGlWindow(const SdlGlWindow&) = delete;
  SdlGlWindow& operator=(const SdlGlWindow&) = delete;

  void MakeCurrent() override { SDL_GL_MakeCurrent(window_, context_); }
  void Swap() override { SDL_GL_SwapWindow(window_); }
  void SetVsync(bool on) override { SDL_GL_SetSwapInterval(on ? 1 : 0); }
  void DrawableSize(int& width, int& height) const override { SDL_GL_GetDrawableSize(window_, &width, &height); }
  void WindowSize(int& width, int& height) const override { SDL_GetWindowSize(window_, &width, &height); }
  // Horizontal dots per inch of the display the window is on, or 0 when SDL does not know it.
  float Dpi() const override {
    float dpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    return display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 ? dpi : 0;
  }
  bool SetFullscreen(bool on, std::string* why) override {
    // The desktop kind of fullscreen keeps the display's current mode; 0 goes back to a window.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) return true;
    if (why) *why = SDL_GetError();
    return false;
  }
  uint32_t Id() const override { return SDL_GetWindowID(window_); }
#ifndef __EMSCRIPTEN__
  const gl::EntryPoints& Functions() const override { return kEpoxyFunctions; }
#endif

 private:
  SDL_Window* window_;
  SDL_GLContext context_;
};

bool StartVideo(bool offscreen, std::string* why) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // SDL picks its driver when video starts, so the hint has to come first. Once video is running
    // the driver stays as it is, and the branch below can only warn.
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  } else if (offscreen && SDL_GetCurrentVideoDriver() && std::string(SDL_GetCurrentVideoDriver()) != "offscreen") {
    log::Warning(Str("render: video already started with the '", SDL_GetCurrentVideoDriver(),
                     "' driver; the offscreen surface uses it"));
  }
  // Runs even when video is already up: each window needs its own counted start, because each
  // destructor returns one.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  *why = Str("video cannot start: ", SDL_GetError());
  return false;
}

}  // namespace

std::unique_ptr<GlWindow> OpenWindow(const WindowRequest& request, std::string* why) {
  if (!StartVideo(request.offscreen, why)) return nullptr;
  // The attributes are global to SDL and are read when the window and context are created, so they
  // are cleared of an earlier window's values and set before both.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      request.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, request.major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, request.minor);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // Depth lives in the renderer's own targets; the window only receives finished frames.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  // With high density allowed, the drawable can have more pixels than the window has units, so
  // DrawableSize and WindowSize may differ.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (request.offscreen) {
    flags |= SDL_WINDOW_HIDDEN;
  } else {
    flags |= SDL_WINDOW_RESIZABLE;
    if (request.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  SDL_Window* window = SDL_CreateWindow(request.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        request.width, request.height, flags);
  if (!window) {
    *why = Str("window: ", SDL_GetError());
    // No object owns the video start yet, so it is returned by hand here.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // From here the window (and with it the video system) is the object's to close.
  SDL_GLContext context = SDL_GL_CreateContext(window);
  auto made = std::make_unique<SdlGlWindow>(window, context);
  if (context && SDL_GL_MakeCurrent(window, context) == 0) return made;
  *why = Str(request.gles ? "OpenGL ES " : "OpenGL ", request.major, ".", request.minor, ": ", SDL_GetError());
  // The reason is read before this return destroys `made`, whose SDL calls could replace the error
  // text. The destructor then closes the window, any context and the video start.
  return nullptr;
}

}  // namespace platform::sdl
