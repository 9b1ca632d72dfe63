// The table the video module (libquorvel_video.so: FFmpeg) hands the engine. The engine's
// MakeFfmpegVideoBackend and MakeTimedVideoBackend open the module on the first clip they need
// it for.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Module.h"
#include "platform/video/VideoBackend.h"

namespace platform {

struct VideoModule {
  std::unique_ptr<VideoBackend> (*decoding)();
  // The length the file's video stream states, read from its header; false, with the reason, when it cannot be.
  bool (*statedLength)(const std::string& path, double& length, std::string& error);
};

// The module, opened with the first call of a run; nullptr (said once in the log) without it.
inline const VideoModule* LoadVideoModule() {
  return modules::Load<VideoModule>("video", "video clips cannot be played and end after their time-out");
}

}  // namespace platform
