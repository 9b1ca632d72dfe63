#include "platform/render/GlRenderService.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/ImageFile.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"

namespace platform {

GlRenderService::GlRenderService(const RenderOptions& options) : RenderService(options) {
  if (!Open()) Close();
}

GlRenderService::~GlRenderService() { Close(); }

bool GlRenderService::Open() {
  bool offscreen = options_.mode == RenderOptions::Mode::Offscreen;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  } else if (offscreen && SDL_GetCurrentVideoDriver() && std::string(SDL_GetCurrentVideoDriver()) != "offscreen") {
    log::Warning(Str("render: video already started with the '", SDL_GetCurrentVideoDriver(),
                     "' driver; the offscreen surface uses it"));
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::Error(Str("render: video cannot start: ", SDL_GetError()));
    return false;
  }
  videoStarted_ = true;

  struct Attempt {
    bool gles;
    int major, minor;
  };
  std::vector<Attempt> attempts = {{false, 3, 3}, {true, 3, 0}};
  if (options_.preferGles) std::reverse(attempts.begin(), attempts.end());
  int w = std::max(options_.width, 1), h = std::max(options_.height, 1);
  std::string failures;
  for (const Attempt& a : attempts) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Depth lives in the renderer's own targets; the window only receives finished frames.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (offscreen) {
      flags |= SDL_WINDOW_HIDDEN;
    } else {
      flags |= SDL_WINDOW_RESIZABLE;
      if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
      failures += Str(" window: ", SDL_GetError(), ";");
      continue;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ && SDL_GL_MakeCurrent(window_, context_) == 0) {
      bool desktop = epoxy_is_desktop_gl();
      int version = epoxy_gl_version();
      if ((desktop && version >= 33) || (!desktop && version >= 30)) {
        renderer_ =
            std::make_unique<GlRenderer>(!desktop, options_.msaaSamples, options_.edgeSmoothing, options_.renderScale);
        if (renderer_->Ready()) break;
        renderer_.reset();
        failures += Str(" shaders do not build on ", glGetString(GL_VERSION), ";");
      } else {
        failures += Str(" too old: ", glGetString(GL_VERSION), ";");
      }
    } else {
      failures += Str(a.gles ? " OpenGL ES " : " OpenGL ", a.major, ".", a.minor, ": ", SDL_GetError(), ";");
    }
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (!renderer_) {
    log::Error("render: no usable OpenGL context:" + failures);
    return false;
  }
  SDL_GL_SetSwapInterval(options_.vsync && !offscreen ? 1 : 0);
  fullscreen_ = !offscreen && options_.fullscreen;
  description_ = Str(epoxy_is_desktop_gl() ? "OpenGL " : "", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                     " | ", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  log::Info("render: " + description_);
  UpdateScreen();
  return true;
}

void GlRenderService::Close() {
  if (context_ && window_) SDL_GL_MakeCurrent(window_, context_);
  renderer_.reset();  // frees GPU objects while their context is still current
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoStarted_ = false;
}

void GlRenderService::UpdateScreen() {
  if (!window_) return;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  width_ = std::max(w, 1);
  height_ = std::max(h, 1);
  float dpi = 0;
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || dpi <= 0) dpi = 160 * PixelScale();
  Screen::Set(width_, height_, dpi);
}

float GlRenderService::PixelScale() const {
  if (!window_) return 1;
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  return ww > 0 && dw > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
}

uint32_t GlRenderService::WindowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

void GlRenderService::SetEdgeSmoothing(bool on) {
  RenderService::SetEdgeSmoothing(on);
  if (renderer_) renderer_->SetEdgeSmoothing(on);
}

void GlRenderService::SetRenderScale(float scale) {
  RenderService::SetRenderScale(scale);
  if (renderer_) renderer_->SetRenderScale(scale);
}

void GlRenderService::ToggleFullscreen() {
  if (!window_ || options_.mode != RenderOptions::Mode::Window) return;
  bool want = !fullscreen_;
  if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::Error(Str("render: fullscreen cannot be ", want ? "entered" : "left", ": ", SDL_GetError()));
    return;
  }
  fullscreen_ = want;
  UpdateScreen();
}

void GlRenderService::BeginFrame(World&) { UpdateScreen(); }

void GlRenderService::Render(World& world) {
  if (!renderer_) return;
  SDL_GL_MakeCurrent(window_, context_);
  UpdateScreen();
  renderer_->RenderScene(world, width_, height_, stats_);
  renderer_->Draw2D(frame2D_.TakeSceneQuads(DrawList2D::Current()), stats_);
  rendered_ = true;
}

void GlRenderService::Present(World& world) {
  DrawList2D& list = DrawList2D::Current();
  if (renderer_ && rendered_) {
    SDL_GL_MakeCurrent(window_, context_);
    renderer_->Draw2D(frame2D_.TakePresentQuads(list), stats_);
    uint64_t frame = world.time().frameCount;
    const auto& wanted = options_.screenshotFrames;
    if (std::find(wanted.begin(), wanted.end(), frame) != wanted.end()) TakeScreenshot(frame);
    // Offscreen nobody looks at the surface: the frame stays in the renderer for reading back.
    if (options_.mode == RenderOptions::Mode::Window) {
      renderer_->Blit(width_, height_);
      SDL_GL_SwapWindow(window_);
    }
    if (++frames_ % 120 == 0) renderer_->Purge();
    // A GL error means a bug here or a driver that differs; say so once rather than every frame.
    if (GLenum e = glGetError(); e != GL_NO_ERROR && !reportedGlError_) {
      reportedGlError_ = true;
      log::Error(Str("render: OpenGL error ", e, " in frame ", frame));
    }
  }
  rendered_ = false;
  list.Clear();
}

void GlRenderService::TakeScreenshot(uint64_t frame) {
  std::string dir = options_.screenshotDir.empty() ? "." : options_.screenshotDir;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::string path = (std::filesystem::path(dir) / Str("frame_", frame, ".png")).string();
  if (WritePng(path, renderer_->ReadFrame())) {
    log::Info("render: screenshot " + path);
  } else {
    log::Error("render: screenshot cannot be written to " + path);
  }
}

Image GlRenderService::Capture() const {
  if (!renderer_) return {};
  SDL_GL_MakeCurrent(window_, context_);
  return renderer_->ReadFrame();
}

void GlRenderService::OnSceneUnloading(World&) { RenderSettings::Reset(); }

}  // namespace platform
