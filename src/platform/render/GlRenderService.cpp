/*
 * Owns the window and the renderer and takes both through a frame. Opening tries one kind of GL
 * context after another until a renderer builds on it; if none does, both pointers stay null and
 * the drawing calls do nothing. In each frame BeginFrame refreshes the screen size, Render draws
 * the scene and the first 2D quads, and Present adds the remaining quads, takes screenshots and
 * shows the result. The rendered_ flag links the last two, so Present draws only after a Render in
 * the same frame. The renderer must go before the window, whose context its GPU objects belong to.
 */
#include "platform/render/GlRenderService.h"

#include "platform/render/GlApi.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/ImageFile.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"

namespace platform {

// A failed start does not throw: the object stays usable with Drawing() false.
GlRenderService::GlRenderService(const RenderOptions& options) : RenderService(options) {
  if (!Open()) Close();
}

GlRenderService::~GlRenderService() { Close(); }

// True only when both a window and a ready renderer exist. Each failed attempt adds its reason to
// one message, logged only if all of them fail.
bool GlRenderService::Open() {
  if (!options_.openWindow) {
    log::Error("render: no window without the display module");
    return false;
  }
  bool offscreen = options_.mode == RenderOptions::Mode::Offscreen;

  struct Attempt {
    bool gles;
    int major, minor;
  };
#ifdef __EMSCRIPTEN__
  std::vector<Attempt> attempts = {{true, 3, 0}};  // WebGL 2
#else
  std::vector<Attempt> attempts = {{false, 3, 3}, {true, 3, 0}};
#endif
  // Only the order changes: the other kind of context remains as the fallback.
  if (options_.preferGles) std::reverse(attempts.begin(), attempts.end());
  int w = std::max(options_.width, 1), h = std::max(options_.height, 1);
  std::string failures;
  for (const Attempt& a : attempts) {
    std::string why;
    const WindowRequest request{options_.title, w, h, offscreen, options_.fullscreen, a.gles, a.major, a.minor};
    window_ = options_.openWindow(request, &why);
    if (window_) {
#ifndef __EMSCRIPTEN__
      // Must come before the first GL call or query on this window, since they all go through this
      // table.
      gl::entries = &window_->Functions();
#endif
      bool desktop = gl::IsDesktop();
      int version = gl::Version();
      // The context received is checked rather than the one asked for.
      if ((desktop && version >= 33) || (!desktop && version >= 30)) {
        renderer_ =
            std::make_unique<GlRenderer>(!desktop, options_.msaaSamples, options_.edgeSmoothing, options_.renderScale);
        if (renderer_->Ready()) break;
        // Freed before the window is reset below, while its context still exists.
        renderer_.reset();
        failures += Str(" shaders do not build on ", glGetString(GL_VERSION), ";");
      } else {
        failures += Str(" too old: ", glGetString(GL_VERSION), ";");
      }
    } else {
      failures += Str(" ", why, ";");
    }
    window_.reset();
  }
  if (!renderer_) {
    log::Error("render: no usable OpenGL context:" + failures);
    return false;
  }
  renderer_->SetPassTiming(options_.timePasses);
  window_->SetVsync(options_.vsync && !offscreen);
  fullscreen_ = !offscreen && options_.fullscreen;
  // An OpenGL ES version string already begins with "OpenGL ES", so only desktop needs the prefix.
  description_ = Str(gl::IsDesktop() ? "OpenGL " : "", reinterpret_cast<const char*>(glGetString(GL_VERSION)), " | ",
                     reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  log::Info("render: " + description_);
  UpdateScreen();
  return true;
}

// Also cleans up after a failed Open; a second call finds both pointers null and does nothing.
void GlRenderService::Close() {
  if (window_) window_->MakeCurrent();
  renderer_.reset();  // frees GPU objects while their context is still current
  window_.reset();
}

void GlRenderService::UpdateScreen() {
  if (!window_) return;
  int w = 0, h = 0;
  window_->DrawableSize(w, h);
  // At least 1, so later divisions by the size and the making of targets never meet zero.
  width_ = std::max(w, 1);
  height_ = std::max(h, 1);
  float dpi = window_->Dpi();
  // With no density from the window, 160 per unit of scale is assumed: a scale of 2 gives 320.
  if (dpi <= 0) dpi = 160 * PixelScale();
  Screen::Set(width_, height_, dpi);
}

float GlRenderService::PixelScale() const {
  if (!window_) return 1;
  int ww = 0, wh = 0, dw = 0, dh = 0;
  window_->WindowSize(ww, wh);
  window_->DrawableSize(dw, dh);
  // A window 800 wide with a drawable 1600 wide gives 2. Only widths are compared, and a zero
  // width falls back to 1.
  return ww > 0 && dw > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
}

uint32_t GlRenderService::WindowId() const { return window_ ? window_->Id() : 0; }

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
  if (std::string why; !window_->SetFullscreen(want, &why)) {
    log::Error(Str("render: fullscreen cannot be ", want ? "entered" : "left", ": ", why));
    return;
  }
  // Changed only once the window has agreed, so a refusal leaves the flag matching the real state.
  fullscreen_ = want;
  UpdateScreen();
}

void GlRenderService::BeginFrame(World&) { UpdateScreen(); }

void GlRenderService::Render(World& world) {
  if (!renderer_) return;
  window_->MakeCurrent();
  UpdateScreen();
  renderer_->RenderScene(world, width_, height_, stats_);
  renderer_->Draw2D(frame2D_.TakeSceneQuads(DrawList2D::Current()), stats_);
  rendered_ = true;
}

void GlRenderService::Present(World& world) {
  DrawList2D& list = DrawList2D::Current();
  if (renderer_ && rendered_) {
    window_->MakeCurrent();
    renderer_->Draw2D(frame2D_.TakePresentQuads(list), stats_);
    uint64_t frame = world.time().frameCount;
    const auto& wanted = options_.screenshotFrames;
    // Taken after the last 2D quads, so the picture includes them.
    if (std::find(wanted.begin(), wanted.end(), frame) != wanted.end()) TakeScreenshot(frame);
    // Offscreen nobody looks at the surface: the frame stays in the renderer for reading back.
    if (options_.mode == RenderOptions::Mode::Window) {
      renderer_->Blit(width_, height_);
      window_->Swap();
    }
    // How long a start takes to show something (bench/run.sh times the run up to this line).
    if (++frames_ == 1) log::Info("render: first frame done");
    // Done after the swap, so the time spent building a shader does not hold back the frame just
    // finished.
    renderer_->BuildWaiting();
    if (frames_ % 120 == 0) renderer_->Purge();
    // A GL error means a bug here or a driver that differs; say so once rather than every frame.
    // Where the query waits for the GPU it is made on the first frame and every 120th.
    const bool checkErrors = !reportedGlError_ && (!gl::kErrorQueryWaits || frames_ % 120 == 1);
    // Where the query waits, it runs on frames 1, 121, 241 and so on, until one error has been
    // reported.
    if (GLenum e = checkErrors ? glGetError() : GL_NO_ERROR; e != GL_NO_ERROR) {
      reportedGlError_ = true;
      log::Error(Str("render: OpenGL error ", e, " in frame ", frame));
    }
  }
  rendered_ = false;
  // Cleared even when nothing was drawn, or quads would pile up from frame to frame.
  list.Clear();
}

void GlRenderService::TakeScreenshot(uint64_t frame) {
  std::string dir = options_.screenshotDir.empty() ? "." : options_.screenshotDir;
  std::error_code ec;
  // The error code keeps this from throwing; if the directory is missing, the write below fails
  // and is logged.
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
  window_->MakeCurrent();
  return renderer_->ReadFrame();
}

void GlRenderService::OnSceneUnloading(World&) { RenderSettings::Reset(); }

}  // namespace platform
