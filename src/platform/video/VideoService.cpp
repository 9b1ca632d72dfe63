// The video service and the lookup the renderer uses to find the picture to show.
#include "platform/video/VideoService.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Screen.h"
#include "platform/video/VideoPlayer.h"

namespace platform {

VideoService::VideoService(std::unique_ptr<VideoBackend> backend) : backend_(std::move(backend)) {
  // A null argument is replaced here, so Backend() can dereference backend_ without a check.
  if (!backend_) backend_ = MakeTimedVideoBackend();
}

const VideoPlayer* VideoService::Showing(const World& world) {
  for (VideoPlayer* p : world.FindAllActive<VideoPlayer>()) {
    // Stop clears both flags but keeps the frame, so the picture test alone would go on showing a
    // stopped player.
    if (p->enabled() && (p->IsPlaying() || p->Ended()) && p->CurrentFrame()) return p;
  }
  return nullptr;
}

const VideoFrame* VideoService::FrameToShow(const World& world) {
  const VideoPlayer* p = Showing(world);
  return p ? p->CurrentFrame() : nullptr;
}

void VideoService::Render(World& world) {
  const VideoFrame* frame = FrameToShow(world);
  if (!frame || frame->width <= 0 || frame->height <= 0) {
    // Once the splash is over its last picture is not kept (nor, from the renderer's next purge,
    // its texture).
    picture_.reset();
    pictureVersion_ = 0;
    return;
  }
  if (!picture_) picture_ = std::make_shared<Image>();
  if (pictureVersion_ != frame->version || picture_->width != frame->width) {
    picture_->width = frame->width;
    picture_->height = frame->height;
    picture_->rgba = frame->rgba;
    ++picture_->version;
    pictureVersion_ = frame->version;
  }
  float sw = static_cast<float>(Screen::Width()), sh = static_cast<float>(Screen::Height());
  float scale = std::min(sw / static_cast<float>(frame->width), sh / static_cast<float>(frame->height));
  float w = static_cast<float>(frame->width) * scale, h = static_cast<float>(frame->height) * scale;
  // The deepest canvas quads are drawn first: bars, then the picture, then any widgets on top.
  Quad2D bars;
  bars.rect = {0, 0, sw, sh};
  bars.color = {0, 0, 0, 1};
  bars.depth = 1e6f;
  DrawList2D::Current().Add(bars);
  Quad2D picture;
  picture.rect = {(sw - w) / 2, (sh - h) / 2, w, h};
  picture.image = picture_;
  picture.depth = 1e6f - 1;
  DrawList2D::Current().Add(picture);
}

}  // namespace platform
