// The renderer as a service of the World: at the render point of the frame it draws the 3D
// scene (first active camera, the light, every mesh renderer and particle system, the sky) and
// the 2D list's canvas and GUI quads; at the present point the GUI quads that components' GUI
// calls added meanwhile, then the overlays; it takes listed screenshots, shows the frame and
// empties the 2D list. Made for a desktop window, for an invisible offscreen surface (tests,
// tools, servers: real GL through SDL's offscreen driver) or for no drawing at all (Null).
// The input layer owns the window's events; this service only reads the drawable size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Service.h"
#include "platform/render/GlWindow.h"
#include "platform/render/Image.h"

namespace platform {

struct RenderOptions {
  enum class Mode { Null, Window, Offscreen };
  Mode mode = Mode::Null;
  // What makes the window or offscreen surface of the two drawing modes (the display module's
  // WindowMaker()); without it they draw nothing.
  OpenGlWindow openWindow = nullptr;
  int width = 540;  // portrait phone shape
  int height = 960;
  bool fullscreen = false;
  std::string screenshotDir;
  std::vector<uint64_t> screenshotFrames;  // frame numbers (World::time().frameCount)
  std::string title = "Quorvel";
  bool preferGles = false;    // try OpenGL ES 3 before desktop OpenGL 3.3
  bool vsync = true;          // windows only
  int msaaSamples = 0;        // 4 smooths the edges of the 3D scene; 0 keeps it cheap (software GL)
  bool edgeSmoothing = true;  // without multisampling: one cheap filter pass that softens jagged edges
  float renderScale = 1;      // the 3D scene drawn at this share of the width and height (0.25..1)
  bool timePasses = false;    // fill RenderStats::passMs (waits for the GL after every pass: benchmarks)
};

// The steps of a drawn frame, in the order they run.
enum class RenderPass { Meshes, Sky, Blended, Bloom, Finish, Quads2D, Count };

struct RenderStats {
  int meshesDrawn = 0;
  int meshesCulled = 0;
  int triangles = 0;
  int drawCalls = 0;
  int quads2D = 0;
  int particles = 0;
  // With RenderOptions::timePasses: the CPU time of the whole process (every rasteriser thread
  // of a software GL) each pass of the frame took, in milliseconds, by RenderPass.
  float passMs[static_cast<int>(RenderPass::Count)] = {};
};

class RenderService : public Service {
 public:
  // Window mode only; the input layer calls it for F11 and alt-enter.
  virtual void ToggleFullscreen() {}
  virtual bool IsFullscreen() const { return false; }
  // The smoothing filter over the 3D scene's edges, on or off from the next frame.
  virtual void SetEdgeSmoothing(bool on) { options_.edgeSmoothing = on; }
  // The 3D scene drawn at a share (0.25..1) of the window's width and height and stretched to
  // it, for slow devices; 2D quads stay at full resolution. From the next frame.
  virtual void SetRenderScale(float scale) { options_.renderScale = scale; }
  // Whether frames are really drawn (a GL context exists).
  virtual bool Drawing() const { return false; }
  // "OpenGL 4.5 (Core Profile) Mesa..." or "no drawing".
  virtual std::string Describe() const { return "no drawing"; }
  // The last presented frame, rows top to bottom; empty when nothing is drawn.
  virtual Image Capture() const { return {}; }
  // Drawable pixels per window unit (2 on a doubled high-DPI screen): mouse positions from the
  // window system multiply by this to match Screen and the 2D list.
  virtual float PixelScale() const { return 1; }
  // SDL's id of the window (0 without one), so the input layer can match window events.
  virtual uint32_t WindowId() const { return 0; }
  const RenderStats& Stats() const { return stats_; }
  const RenderOptions& Options() const { return options_; }

 protected:
  explicit RenderService(RenderOptions options) : options_(std::move(options)) {}
  RenderOptions options_;
  RenderStats stats_;
};

// When a window or offscreen surface cannot be made, the error is logged and the service
// draws nothing (Drawing() is false).
std::unique_ptr<RenderService> MakeRenderService(const RenderOptions& options);

}  // namespace platform
