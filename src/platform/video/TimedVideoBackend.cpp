// The headless backend: a clip is only its stated length. Nothing is decoded, so runs without
// a screen (tests, servers, fixed-frame replays) spend no time on pictures yet keep the
// splash scene exactly as long as the real one.
//
// An MP4 clip's length is read from its movie header by our own few reads (as the browser build
// reads it), so a run without a screen never maps FFmpeg's hundred-odd libraries for it. Other
// files ask the video module (libavformat); with a record file, each such length is remembered
// there beside the file's size and modification time, so later runs need not open the module
// again; a changed file is read again.
#include <filesystem>
#include <optional>

#include "platform/prefs/JsonRecordFile.h"
#include "platform/video/Mp4Length.h"
#include "platform/video/VideoBackend.h"
#include "platform/video/VideoModule.h"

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

// What identifies a version of a file: its size and modification time; nullopt if unreadable.
std::optional<nlohmann::json> FileVersion(const std::string& path) {
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  const auto modified = std::filesystem::last_write_time(path, ec);
  if (ec) return std::nullopt;
  return nlohmann::json{{"bytes", bytes}, {"modified", modified.time_since_epoch().count()}};
}

class TimedBackend : public VideoBackend {
 public:
  explicit TimedBackend(std::string recordPath) : recordPath_(std::move(recordPath)) {}

  std::unique_ptr<VideoClip> Open(const std::string& path, std::string& error) override {
    if (const std::optional<double> stated = Mp4FileStatedLength(path)) return std::make_unique<TimedClip>(*stated);
    const std::optional<nlohmann::json> version = recordPath_.empty() ? std::nullopt : FileVersion(path);
    if (version) {
      if (!record_) record_.emplace(recordPath_);
      const nlohmann::json& known = record_->Values();
      if (auto it = known.find(path);
          it != known.end() && it->is_object() && it->value("file", nlohmann::json()) == *version) {
        const nlohmann::json& seconds = it->value("seconds", nlohmann::json());
        if (seconds.is_number() && seconds.get<double>() > 0) return std::make_unique<TimedClip>(seconds.get<double>());
      }
    }
    const VideoModule* video = LoadVideoModule();
    if (!video) {
      error = "the clip's length cannot be read (no video module)";
      return nullptr;
    }
    double length = 0;
    if (!video->statedLength(path, length, error)) return nullptr;
    if (version) record_->Set(path, {{"file", *version}, {"seconds", length}});
    return std::make_unique<TimedClip>(length);
  }

 private:
  std::string recordPath_;
  std::optional<JsonRecordFile> record_;  // opened with the first clip
};

}  // namespace

std::unique_ptr<VideoBackend> MakeTimedVideoBackend(std::string lengthRecord) {
  return std::make_unique<TimedBackend>(std::move(lengthRecord));
}

}  // namespace platform
