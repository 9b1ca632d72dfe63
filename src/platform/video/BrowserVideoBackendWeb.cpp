// Clips in the browser: the page's own video decoder plays them (the game carries no decoder of
// its own there). A clip is a muted, inline <video> element over the clip's bytes; each frame the
// picture it shows is copied into the player's frame. The length is the file's stated one.
#include <emscripten.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/JsonFile.h"
#include "platform/video/Mp4Length.h"
#include "platform/video/VideoBackend.h"

namespace platform {
namespace {

// clang-format off
// A clip element over a copy of the file's bytes (the heap may move once the call is over).
EM_JS(int, OpenClipElement, (const uint8_t* data, size_t size), {
  const clips = Module.quorvelClips || (Module.quorvelClips = {next: 1});
  const bytes = HEAPU8.slice(data, data + size);
  const video = document.createElement("video");
  video.muted = true;
  video.playsInline = true;
  video.preload = "auto";
  const clip = {video: video, url: URL.createObjectURL(new Blob([bytes], {type: "video/mp4"})),
                canvas: null, copied: -1, started: false, error: ""};
  video.onerror = function() { clip.error = "the browser cannot play it"; };
  video.src = clip.url;
  const id = clips.next++;
  clips[id] = clip;
  return id;
});

EM_JS(void, CloseClipElement, (int id), {
  const clip = Module.quorvelClips[id];
  if (!clip) return;
  clip.video.pause();
  clip.video.removeAttribute("src");
  URL.revokeObjectURL(clip.url);
  delete Module.quorvelClips[id];
});

// The picture the element shows, copied into rgba (capacity bytes): its time, -1 when it is the
// one copied last or there is none yet, -2 when the clip failed, -3 when rgba is too small (size
// then holds the picture's width and height).
EM_JS(double, CopyClipPicture, (int id, uint8_t* rgba, int capacity, int* size), {
  const clip = Module.quorvelClips[id];
  if (!clip || clip.error) return -2;
  const video = clip.video;
  if (!clip.started) {
    clip.started = true;
    const playing = video.play();
    if (playing) playing.catch(function(e) { clip.error = String(e); });
  }
  if (video.readyState < 2 || !video.videoWidth) return -1;
  const w = video.videoWidth, h = video.videoHeight;
  HEAP32[size >> 2] = w;
  HEAP32[(size >> 2) + 1] = h;
  if (w * h * 4 > capacity) return -3;
  if (video.currentTime == clip.copied) return -1;
  if (!clip.canvas) {
    clip.canvas = document.createElement("canvas");
    clip.canvas.width = w;
    clip.canvas.height = h;
    clip.context = clip.canvas.getContext("2d", {willReadFrequently: true});
  }
  clip.context.drawImage(video, 0, 0, w, h);
  HEAPU8.set(clip.context.getImageData(0, 0, w, h).data, rgba);
  clip.copied = video.currentTime;
  return video.currentTime;
});

EM_JS(void, RewindClipElement, (int id), {
  const clip = Module.quorvelClips[id];
  if (!clip) return;
  clip.video.currentTime = 0;
  clip.copied = -1;
  const playing = clip.video.play();
  if (playing) playing.catch(function(e) { clip.error = String(e); });
});
// clang-format on

class BrowserClip : public VideoClip {
 public:
  BrowserClip(int id, double length) : id_(id), length_(length) {}
  ~BrowserClip() override { CloseClipElement(id_); }
  BrowserClip(const BrowserClip&) = delete;
  BrowserClip& operator=(const BrowserClip&) = delete;

  double Length() const override { return length_; }
  bool HasPictures() const override { return true; }

  Advance AdvanceTo(double, VideoFrame& frame, std::string& error) override {
    int size[2] = {0, 0};
    double shown = CopyClipPicture(id_, frame.rgba.data(), static_cast<int>(frame.rgba.size()), size);
    if (shown == -3) {
      frame.rgba.resize(static_cast<size_t>(size[0]) * static_cast<size_t>(size[1]) * 4);
      shown = CopyClipPicture(id_, frame.rgba.data(), static_cast<int>(frame.rgba.size()), size);
    }
    if (shown == -2) {
      error = "the browser cannot play the clip";
      return Advance::Failed;
    }
    if (shown < 0) return Advance::Same;
    frame.width = size[0];
    frame.height = size[1];
    frame.time = shown;
    ++frame.version;
    return Advance::NewPicture;
  }

  bool Rewind(std::string&) override {
    RewindClipElement(id_);
    return true;
  }

 private:
  int id_;
  double length_;
};

class BrowserVideoBackend : public VideoBackend {
 public:
  std::unique_ptr<VideoClip> Open(const std::string& path, std::string& error) override {
    std::optional<std::string> bytes;
    try {
      bytes = ReadWholeFile(path, file_limits::kAsset);
    } catch (const JsonFileError& e) {
      error = e.what();
      return nullptr;
    }
    if (!bytes) {
      error = "the clip cannot be read";
      return nullptr;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
    const std::optional<double> length = Mp4StatedLength({data, bytes->size()});
    if (!length) {
      error = "not an MP4 clip with a stated length";
      return nullptr;
    }
    return std::make_unique<BrowserClip>(OpenClipElement(data, bytes->size()), *length);
  }
};

}  // namespace

std::unique_ptr<VideoBackend> MakeBrowserVideoBackend() { return std::make_unique<BrowserVideoBackend>(); }

}  // namespace platform
