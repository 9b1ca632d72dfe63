// The World's video service: holds the backend that VideoPlayers open their clips with, and
// tells the renderer which picture to put on the screen. A World without this service plays
// clips with the timed backend (length only, no pictures).
#pragma once

#include <memory>

#include "platform/core/Service.h"
#include "platform/render/Image.h"
#include "platform/video/VideoBackend.h"

namespace platform {

class World;
class VideoPlayer;

class VideoService : public Service {
 public:
  explicit VideoService(std::unique_ptr<VideoBackend> backend = MakeFfmpegVideoBackend());
  VideoBackend& Backend() { return *backend_; }

  // The player a renderer should show full screen this frame: the first active one that has a
  // picture and is playing or has ended (its last picture stays up until the scene moves on,
  // so the end of a splash does not flash the empty scene); nullptr when there is none.
  static const VideoPlayer* Showing(const World& world);
  // Its picture, or nullptr.
  static const VideoFrame* FrameToShow(const World& world);

  // Puts the picture on the screen, fitted inside it with black bars, beneath the user interface.
  void Render(World& world) override;

 private:
  std::unique_ptr<VideoBackend> backend_;
  ImageRef picture_;             // the shown frame, copied where the renderer can upload it
  uint64_t pictureVersion_ = 0;  // the frame version it holds
};

}  // namespace platform
