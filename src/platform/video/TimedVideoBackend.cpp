// The headless backend: a clip is only its stated length. Nothing is decoded, so runs without
// a screen (tests, servers, fixed-frame replays) spend no time on pictures yet keep the
// splash scene exactly as long as the real one.
#include "platform/video/LibavInput.h"
#include "platform/video/VideoBackend.h"

namespace platform {
namespace {

class TimedClip : public VideoClip {
 public:
  explicit TimedClip(double length) : length_(length) {}
  double Length() const override { return length_; }
  bool HasPictures() const override { return false; }
  Advance AdvanceTo(double, VideoFrame&, std::string&) override { return Advance::Same; }
  bool Rewind(std::string&) override { return true; }

 private:
  double length_;
};

class TimedBackend : public VideoBackend {
 public:
  std::unique_ptr<VideoClip> Open(const std::string& path, std::string& error) override {
    libav::FormatPtr format = libav::OpenContainer(path, error);
    if (!format) return nullptr;
    libav::VideoStream stream;
    if (!libav::FindVideoStream(*format, stream, error)) return nullptr;
    return std::make_unique<TimedClip>(stream.length);
  }
};

}  // namespace

std::unique_ptr<VideoBackend> MakeTimedVideoBackend() {
  libav::QuietLogs();
  return std::make_unique<TimedBackend>();
}

}  // namespace platform
