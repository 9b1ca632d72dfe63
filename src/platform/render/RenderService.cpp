#include "platform/render/RenderService.h"

#include "platform/core/Log.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/Draw2D.h"
#include "platform/render/GlRenderService.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"

namespace platform {
namespace {

// Draws nothing; the 2D list and debug lines still empty every frame and Screen keeps the
// configured size, so game code behaves as it would with a window.
class NullRenderService : public RenderService {
 public:
  explicit NullRenderService(const RenderOptions& options) : RenderService(options) {
    if (!options_.screenshotFrames.empty() && options_.mode == RenderOptions::Mode::Null) {
      log::Warning("render: screenshots were asked for but nothing is drawn");
    }
    Screen::Set(std::max(options_.width, 1), std::max(options_.height, 1));
  }
  void BeginFrame(World&) override { Screen::Set(std::max(options_.width, 1), std::max(options_.height, 1)); }
  void Present(World&) override {
    DrawList2D::Current().Clear();
    DebugDraw::Clear();
  }
  void OnSceneUnloading(World&) override { RenderSettings::Reset(); }
};

}  // namespace

std::unique_ptr<RenderService> MakeRenderService(const RenderOptions& options) {
  if (options.mode == RenderOptions::Mode::Null) return std::make_unique<NullRenderService>(options);
  auto gl = std::make_unique<GlRenderService>(options);
  if (gl->Drawing()) return gl;
  gl.reset();
  log::Error("render: drawing nothing from now on");
  return std::make_unique<NullRenderService>(options);
}

}  // namespace platform
