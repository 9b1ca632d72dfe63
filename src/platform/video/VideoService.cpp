// The video service and the lookup the renderer uses to find the picture to show.
#include "platform/video/VideoService.h"

#include "platform/core/World.h"
#include "platform/video/VideoPlayer.h"

namespace platform {

VideoService::VideoService(std::unique_ptr<VideoBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) backend_ = MakeTimedVideoBackend();
}

const VideoPlayer* VideoService::Showing(const World& world) {
  for (VideoPlayer* p : world.FindAllActive<VideoPlayer>()) {
    if (p->enabled() && (p->IsPlaying() || p->Ended()) && p->CurrentFrame()) return p;
  }
  return nullptr;
}

const VideoFrame* VideoService::FrameToShow(const World& world) {
  const VideoPlayer* p = Showing(world);
  return p ? p->CurrentFrame() : nullptr;
}

}  // namespace platform
