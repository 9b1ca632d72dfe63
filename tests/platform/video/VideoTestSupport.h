// Shared pieces of the video tests: facts about our splash clip, scratch folders for damaged
// copies of it, a World set up with one backend or another, and a stepping helper.
#pragma once

#include "support/ScratchFolder.h"

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/World.h"
#include "platform/video/VideoBackend.h"
#include "platform/video/VideoPlayer.h"
#include "platform/video/VideoService.h"
#include "platform/video/VideoTypes.h"

namespace videotest {

namespace fs = std::filesystem;

// assets/video/splash.mp4 as tools/make_splash/make_splash.sh makes it.
constexpr int kSplashWidth = 540;
constexpr int kSplashHeight = 960;
constexpr int kSplashPictures = 90;
constexpr double kSplashSeconds = 3.0;
constexpr const char* kSplashClip = "video/splash.mp4";
constexpr float kFrame = 0.02f;

inline std::string AssetRoot() { return QUORVEL_SOURCE_ASSETS; }
inline std::string SplashFile() { return AssetRoot() + "/" + kSplashClip; }

inline std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline void WriteAll(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// A fresh folder for damaged copies of the clip.
struct ScratchFolder : testsupport::ScratchFolder {
  ScratchFolder() : testsupport::ScratchFolder("quorvel-video") {}
};

// Where a top-level box of an MP4 file starts and how long it is; {npos, 0} if absent.
inline std::pair<size_t, size_t> FindBox(const std::string& mp4, const std::string& type) {
  size_t at = 0;
  while (at + 8 <= mp4.size()) {
    uint64_t size = 0;
    for (int i = 0; i < 4; ++i) size = size << 8 | static_cast<uint8_t>(mp4[at + i]);
    if (size < 8) break;  // the test clip uses no 64-bit or open-ended boxes
    if (mp4.compare(at + 4, 4, type) == 0) return {at, static_cast<size_t>(size)};
    at += size;
  }
  return {std::string::npos, 0};
}

// A WAV file of silence: a real container that holds sound but no pictures.
inline std::string SilentWav(int samples) {
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  const uint32_t data = static_cast<uint32_t>(samples) * 2;
  return "RIFF" + u32(36 + data) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(16000) + u16(2) +
         u16(16) + "data" + u32(data) + std::string(data, '\0');
}

enum class Backend { Decoding, Timed, NoService };

inline const char* Name(Backend b) {
  switch (b) {
    case Backend::Decoding: return "Decoding";
    case Backend::Timed: return "Timed";
    case Backend::NoService: return "NoService";
  }
  return "?";
}

inline void UseBackend(platform::World& world, Backend b) {
  if (b == Backend::Decoding)
    world.AddService(std::make_unique<platform::VideoService>(platform::MakeFfmpegVideoBackend()));
  if (b == Backend::Timed)
    world.AddService(std::make_unique<platform::VideoService>(platform::MakeTimedVideoBackend()));
}

// A player on its own object, counting its ends.
struct Probe {
  platform::VideoPlayer* player = nullptr;
  int ends = 0;
};
inline Probe MakePlayer(platform::World& world, const std::string& clip) {
  Probe probe;
  probe.player = world.CreateObject("Splash")->AddComponent<platform::VideoPlayer>();
  probe.player->clip = clip;
  return probe;
}
// Hooks the end counter up; call once the Probe sits where it will stay.
inline void CountEnds(Probe& probe) {
  probe.player->onEnd.Connect([&probe](platform::VideoPlayer&) { ++probe.ends; });
}

// Steps single frames until the probe has seen an end; the number of frames it took, counting
// the frame that started the clip, or -1 after `limit` frames.
inline int FramesUntilEnd(platform::World& world, const Probe& probe, int limit) {
  for (int n = 1; n <= limit; ++n) {
    world.Step(1, kFrame);
    if (probe.ends > 0) return n;
  }
  return -1;
}

// Clip time after `frames` frames: the frame that starts a clip shows it at 0.
inline double ClipTimeAfter(int frames) { return (frames - 1) * static_cast<double>(kFrame); }

}  // namespace videotest
