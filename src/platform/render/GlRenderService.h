// The drawing render service: a window (or an invisible offscreen surface) from its options' window
// maker, with an OpenGL 3.3 core context, or OpenGL ES 3 where that is what the system offers.
#pragma once

#include <memory>

#include "platform/render/RenderFrame2D.h"
#include "platform/render/RenderService.h"

namespace platform {

class GlRenderer;

class GlRenderService : public RenderService {
 public:
  explicit GlRenderService(const RenderOptions& options);
  ~GlRenderService() override;

  void BeginFrame(World& world) override;
  void Render(World& world) override;
  void Present(World& world) override;
  void OnSceneUnloading(World& world) override;

  void ToggleFullscreen() override;
  void SetEdgeSmoothing(bool on) override;
  void SetRenderScale(float scale) override;
  bool IsFullscreen() const override { return fullscreen_; }
  bool Drawing() const override { return renderer_ != nullptr; }
  std::string Describe() const override { return description_; }
  Image Capture() const override;
  float PixelScale() const override;
  uint32_t WindowId() const override;

 private:
  bool Open();
  void Close();
  void UpdateScreen();
  void TakeScreenshot(uint64_t frame);

  std::unique_ptr<GlWindow> window_;
  std::unique_ptr<GlRenderer> renderer_;
  Frame2D frame2D_;
  std::string description_ = "no drawing";
  int width_ = 0, height_ = 0;
  bool fullscreen_ = false;
  bool rendered_ = false;  // the render point ran this frame
  bool reportedGlError_ = false;
  uint64_t frames_ = 0;
};

}  // namespace platform
