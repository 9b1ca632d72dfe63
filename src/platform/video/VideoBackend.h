// Opening clips. A backend turns a file into a VideoClip; the FFmpeg backend decodes pictures
// while the clip plays, the timed backend (headless runs, tests, servers) only reads the length
// the container states, so a splash scene takes as long as it would on a phone.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/video/VideoFrame.h"

namespace platform {

// One opened clip. Time only moves forward between rewinds.
class VideoClip {
 public:
  enum class Advance {
    Same,        // the picture on screen at that time is the one already in the frame
    NewPicture,  // the frame now holds a newer picture
    Failed,      // the clip cannot be decoded any further; the frame keeps its last picture
  };

  virtual ~VideoClip() = default;
  // The length the container states, in seconds; always > 0 for a clip that opened.
  virtual double Length() const = 0;
  // False for clips that only keep time.
  virtual bool HasPictures() const = 0;
  // Brings `frame` to the picture shown at `time` seconds. On Failed, `error` says why.
  virtual Advance AdvanceTo(double time, VideoFrame& frame, std::string& error) = 0;
  // Back to the start for the next loop; false (with `error`) if the clip cannot seek.
  virtual bool Rewind(std::string& error) = 0;
};

class VideoBackend {
 public:
  virtual ~VideoBackend() = default;
  // Opens the file at `path` (a path already checked to lie inside the asset root). nullptr,
  // with the reason in `error`, when it cannot be read or holds no playable video.
  virtual std::unique_ptr<VideoClip> Open(const std::string& path, std::string& error) = 0;
};

// Decodes with libavcodec and converts pictures to RGBA with libswscale, at playback time, in the
// video module (opened with the first clip).
std::unique_ptr<VideoBackend> MakeFfmpegVideoBackend();
// Reads only the container's stated length (libavformat in the video module, nothing decoded).
// With `lengthRecord` (a file path) the lengths read are remembered there per file version, and
// a clip whose length is remembered needs no module.
std::unique_ptr<VideoBackend> MakeTimedVideoBackend(std::string lengthRecord = {});
#ifdef __EMSCRIPTEN__
// The page's own decoder, through a <video> element (the browser build).
std::unique_ptr<VideoBackend> MakeBrowserVideoBackend();
#endif

// The file a clip name refers to: `clip` relative to `assetRoot`. Clip names come from scene
// files, so a name that could reach outside the asset root (absolute, "..", a NUL byte) or an
// empty one is refused: nullopt, with the reason in `error`.
std::optional<std::string> ResolveClipPath(const std::string& assetRoot, const std::string& clip, std::string& error);

}  // namespace platform
