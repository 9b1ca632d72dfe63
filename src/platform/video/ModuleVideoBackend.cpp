// The engine side of the decoding backend: it opens the video module with the first clip. Without
// the module a clip cannot be opened and the player falls back to its time-out, as for a missing
// or broken file.
#include "platform/video/VideoBackend.h"
#include "platform/video/VideoModule.h"

namespace platform {
namespace {

class ModuleVideoBackend : public VideoBackend {
 public:
  std::unique_ptr<VideoClip> Open(const std::string& path, std::string& error) override {
    if (!tried_) {
      tried_ = true;
      if (const VideoModule* video = LoadVideoModule()) backend_ = video->decoding();
    }
    if (!backend_) {
      error = "video playback is not available (no video module)";
      return nullptr;
    }
    return backend_->Open(path, error);
  }

 private:
  bool tried_ = false;
  std::unique_ptr<VideoBackend> backend_;
};

}  // namespace

std::unique_ptr<VideoBackend> MakeFfmpegVideoBackend() { return std::make_unique<ModuleVideoBackend>(); }

}  // namespace platform
