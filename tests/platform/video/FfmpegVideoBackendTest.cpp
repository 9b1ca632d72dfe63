// Decoding our splash clip for real: picture size and content, pictures keeping up with the
// clock, loops rewinding, damaged files, and the timed backend agreeing on the length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "VideoTestSupport.h"
#include "platform/core/Log.h"

using namespace platform;
using namespace videotest;

namespace {

double MeanBrightness(const VideoFrame& f, int top, int bottom) {
  double sum = 0;
  for (int y = top; y < bottom; ++y) {
    const uint8_t* row = f.rgba.data() + static_cast<size_t>(y) * f.width * 4;
    for (int x = 0; x < f.width; ++x) sum += (row[x * 4] + row[x * 4 + 1] + row[x * 4 + 2]) / 3.0;
  }
  return sum / (static_cast<double>(bottom - top) * f.width);
}

double MeanChannel(const VideoFrame& f, int channel) {
  double sum = 0;
  for (size_t i = static_cast<size_t>(channel); i < f.rgba.size(); i += 4) sum += f.rgba[i];
  return sum / (static_cast<double>(f.width) * f.height);
}

double MeanDifference(const VideoFrame& a, const VideoFrame& b) {
  double sum = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(a.rgba[i] - b.rgba[i]);
  return sum / static_cast<double>(a.rgba.size());
}

class FfmpegSplash : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterVideoTypes();
    world.scenes().NewEmptyScene("Splash");
    UseBackend(world, Backend::Decoding);
  }
  World world;
  LogCapture log;
};

TEST_F(FfmpegSplash, ShowsEveryPictureAtItsTimeWithTheWordFadingIn) {
  Probe p = MakePlayer(world, kSplashClip);
  CountEnds(p);
  world.Step(1, kFrame);
  const VideoFrame* f = p.player->CurrentFrame();
  ASSERT_NE(f, nullptr) << "the starting frame shows the first picture";
  const VideoFrame first = *f;

  int pictures = 1;
  uint64_t version = f->version;
  VideoFrame last;
  while (p.ends == 0 && world.time().frameCount < 400) {
    world.Step(1, kFrame);
    f = p.player->CurrentFrame();
    ASSERT_NE(f, nullptr);
    if (f->version != version) {
      ++pictures;
      version = f->version;
    }
    // The picture on screen is the latest one due: not ahead of the clock, at most one
    // picture interval behind it.
    EXPECT_LE(f->time, p.player->Time() + 1e-3);
    EXPECT_GT(f->time, p.player->Time() - 1.0 / 30 - 1e-3);
    last = *f;
  }
  ASSERT_EQ(p.ends, 1);
  EXPECT_EQ(pictures, kSplashPictures) << "at 50 frames a second every picture of a 30 a second clip is shown";

  for (const VideoFrame* pic : {&first, static_cast<const VideoFrame*>(&last)}) {
    EXPECT_EQ(pic->width, kSplashWidth);
    EXPECT_EQ(pic->height, kSplashHeight);
    ASSERT_EQ(pic->rgba.size(), static_cast<size_t>(kSplashWidth) * kSplashHeight * 4);
    bool opaque = true;
    for (size_t i = 3; i < pic->rgba.size(); i += 4) opaque &= pic->rgba[i] == 255;
    EXPECT_TRUE(opaque);
    EXPECT_GT(MeanBrightness(*pic, 0, pic->height), 5) << "not black";
  }
  EXPECT_GT(MeanDifference(first, last), 5) << "the pictures change over time";
  // The word fades in below the ring, in the lower third. It outshines the band mirrored
  // about the middle (the ring's top), which only holds if rows run from the top down.
  const int wordTop = kSplashHeight * 73 / 100, wordBottom = kSplashHeight * 83 / 100;
  const double word = MeanBrightness(last, wordTop, wordBottom);
  EXPECT_GT(word, MeanBrightness(first, wordTop, wordBottom) + 25);
  EXPECT_GT(word, MeanBrightness(last, kSplashHeight - wordBottom, kSplashHeight - wordTop) + 20);
  // Blue and violet glows on deep blue: channels in RGBA order put blue well above red.
  EXPECT_GT(MeanChannel(last, 2), MeanChannel(last, 0) + 15);
  EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0);
}

TEST_F(FfmpegSplash, ALoopStartsThePicturesAgain) {
  Probe p = MakePlayer(world, kSplashClip);
  p.player->loop = true;
  CountEnds(p);
  int pictures = 0, restarts = 0;
  uint64_t version = 0;
  double pictureTime = 0;
  for (int n = 0; n < 376; ++n) {
    world.Step(1, kFrame);
    const VideoFrame* f = p.player->CurrentFrame();
    ASSERT_NE(f, nullptr);
    if (f->version == version) continue;
    ++pictures;
    if (f->time < pictureTime) ++restarts;
    version = f->version;
    pictureTime = f->time;
  }
  EXPECT_EQ(p.ends, 0);
  EXPECT_EQ(restarts, 2);
  EXPECT_GE(pictures, 2 * kSplashPictures + kSplashPictures / 2 - 1);
}

TEST_F(FfmpegSplash, TheServiceShowsThePlayingPictureAndHoldsTheLastOne) {
  EXPECT_EQ(VideoService::FrameToShow(world), nullptr);
  Probe p = MakePlayer(world, kSplashClip);
  Probe idle = MakePlayer(world, kSplashClip);
  idle.player->playOnStart = false;
  CountEnds(p);
  world.Step(10, kFrame);
  EXPECT_EQ(VideoService::Showing(world), p.player);
  EXPECT_EQ(VideoService::FrameToShow(world), p.player->CurrentFrame());
  FramesUntilEnd(world, p, 400);
  ASSERT_EQ(p.ends, 1);
  EXPECT_EQ(VideoService::Showing(world), p.player) << "the last picture stays up after the end";
  p.player->Stop();
  EXPECT_EQ(VideoService::FrameToShow(world), nullptr);
}

TEST(VideoBackends, TheTimedBackendStatesTheDecodedLengthWithoutPictures) {
  std::string error;
  auto decoding = MakeFfmpegVideoBackend()->Open(SplashFile(), error);
  ASSERT_NE(decoding, nullptr) << error;
  auto timed = MakeTimedVideoBackend()->Open(SplashFile(), error);
  ASSERT_NE(timed, nullptr) << error;
  EXPECT_DOUBLE_EQ(timed->Length(), decoding->Length());
  EXPECT_NEAR(timed->Length(), kSplashSeconds, 1e-3);
  EXPECT_TRUE(decoding->HasPictures());
  EXPECT_FALSE(timed->HasPictures());

  VideoFrame frame;
  EXPECT_EQ(timed->AdvanceTo(1.0, frame, error), VideoClip::Advance::Same);
  EXPECT_EQ(frame.version, 0u);
  EXPECT_TRUE(frame.rgba.empty());
  EXPECT_EQ(decoding->AdvanceTo(1.0, frame, error), VideoClip::Advance::NewPicture);
  EXPECT_NEAR(frame.time, 1.0, 1.0 / 30 + 1e-6);
  EXPECT_EQ(decoding->AdvanceTo(1.0, frame, error), VideoClip::Advance::Same);
}

// ---- damaged and oddly named copies of the splash -----------------------------------------

struct Damage {
  const char* name;
  std::string (*apply)(std::string mp4);
};

// The header (with the length) stays; the pictures are gone or garbled.
std::string JunkPictures(std::string mp4) {
  auto [at, size] = FindBox(mp4, "mdat");
  uint32_t x = 99;
  for (size_t i = at + 8; i < at + size && i < mp4.size(); ++i) mp4[i] = static_cast<char>((x = x * 69069u + 1u) >> 24);
  return mp4;
}
std::string ZeroPictures(std::string mp4) {
  auto [at, size] = FindBox(mp4, "mdat");
  std::fill(mp4.begin() + static_cast<std::ptrdiff_t>(at + 8), mp4.begin() + static_cast<std::ptrdiff_t>(at + size),
            '\0');
  return mp4;
}
std::string CutShort(std::string mp4) {
  auto [at, size] = FindBox(mp4, "mdat");
  mp4.resize(at + size * 2 / 5);
  return mp4;
}

const Damage kDamage[] = {{"JunkPictures", JunkPictures}, {"ZeroPictures", ZeroPictures}, {"CutShort", CutShort}};

class DamagedSplash : public ::testing::TestWithParam<std::tuple<Backend, Damage>> {};

// The header still states three seconds, so the clip keeps time to its length whether or not
// the pictures decode; the game moves on at the same moment either way.
TEST_P(DamagedSplash, StillEndsAtItsStatedLengthWithAtMostOneWarning) {
  auto [backend, damage] = GetParam();
  std::string mp4 = ReadAll(SplashFile());
  ASSERT_LT(FindBox(mp4, "moov").first, FindBox(mp4, "mdat").first) << "the clip is written with its header first";
  ScratchFolder scratch;
  WriteAll(scratch.Path() / "video/damaged.mp4", damage.apply(mp4));

  RegisterVideoTypes();
  World world;
  world.scenes().NewEmptyScene("Splash");
  world.scenes().SetAssetRoot(scratch.Path().string());
  UseBackend(world, backend);
  LogCapture log;
  Probe p = MakePlayer(world, "video/damaged.mp4");
  CountEnds(p);
  int frames = FramesUntilEnd(world, p, 400);
  ASSERT_GT(frames, 0);
  EXPECT_LE(ClipTimeAfter(frames), kSplashSeconds + kFrame);
  EXPECT_LE(log.Count(LogLevel::Warning, ""), 1);
  if (backend == Backend::Timed) {
    EXPECT_EQ(frames, 151) << "the timed backend never looks at the pictures";
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Copies, DamagedSplash,
                         ::testing::Combine(::testing::Values(Backend::Decoding, Backend::Timed),
                                            ::testing::ValuesIn(kDamage)),
                         [](const auto& info) {
                           return std::string(Name(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
                         });

// A copy whose movie header states no length: only libavformat (which also reads the track's own
// header) can time it.
std::string WithoutMovieLength(std::string mp4) {
  const size_t tag = mp4.find("mvhd");
  EXPECT_NE(tag, std::string::npos);
  EXPECT_EQ(mp4[tag + 4], 0) << "a version 0 header: 32-bit times";
  std::fill_n(mp4.begin() + static_cast<std::ptrdiff_t>(tag + 4 + 4 + 8 + 4), 4, '\0');
  return mp4;
}

// An MP4's stated length comes from its movie header, read by the timed backend itself: the same
// length libavformat reads, with no module opened and nothing to remember.
TEST(VideoBackends, TheTimedBackendReadsAnMp4sLengthFromItsHeader) {
  ScratchFolder scratch;
  const fs::path clip = scratch.Path() / "splash.mp4", record = scratch.Path() / "lengths.json";
  WriteAll(clip, ReadAll(SplashFile()));
  std::string error;
  auto timed = MakeTimedVideoBackend(record.string())->Open(clip.string(), error);
  ASSERT_NE(timed, nullptr) << error;
  auto decoding = MakeFfmpegVideoBackend()->Open(clip.string(), error);
  ASSERT_NE(decoding, nullptr) << error;
  EXPECT_NEAR(timed->Length(), decoding->Length(), 1e-9);
  EXPECT_FALSE(fs::exists(record)) << "a length read from the header needs no record";
}

// With a record file the timed backend reads the length of a file its header reader cannot time
// once: a later backend takes it from the record (so a run need not open the video module), until
// the file changes or the record is damaged.
TEST(VideoBackends, TheTimedBackendRemembersEachFilesLengthUntilTheFileChanges) {
  ScratchFolder scratch;
  const fs::path clip = scratch.Path() / "splash.mp4", record = scratch.Path() / "lengths.json";
  const std::string untimed = WithoutMovieLength(ReadAll(SplashFile()));
  WriteAll(clip, untimed);
  std::string error;
  auto LengthNow = [&] {
    auto opened = MakeTimedVideoBackend(record.string())->Open(clip.string(), error);
    EXPECT_NE(opened, nullptr) << error;
    return opened ? opened->Length() : -1.0;
  };
  EXPECT_NEAR(LengthNow(), kSplashSeconds, 1e-3);
  ASSERT_TRUE(fs::exists(record));

  // What the record says is what a later backend uses: change it to tell the two sources apart.
  std::string remembered = ReadAll(record);
  const std::string seconds = "\"seconds\": 3.0";
  ASSERT_NE(remembered.find(seconds), std::string::npos) << remembered;
  WriteAll(record, remembered.replace(remembered.find(seconds), seconds.size(), "\"seconds\": 7.5"));
  EXPECT_DOUBLE_EQ(LengthNow(), 7.5);

  // A changed file (here one byte longer) is read again.
  WriteAll(clip, untimed + '\0');
  EXPECT_NEAR(LengthNow(), kSplashSeconds, 1e-3);
  WriteAll(record, "{ not json");
  EXPECT_NEAR(LengthNow(), kSplashSeconds, 1e-3);
  // A clip that cannot be read is not remembered.
  EXPECT_EQ(MakeTimedVideoBackend(record.string())->Open((scratch.Path() / "missing.mp4").string(), error), nullptr);
  EXPECT_EQ(ReadAll(record).find("missing.mp4"), std::string::npos);
}

// Names that libavformat would read as a protocol ("http:...") must still open the local file.
TEST(VideoBackends, NamesWithColonsOpenLocalFiles) {
  ScratchFolder scratch;
  WriteAll(scratch.Path() / "video/http:splash.mp4", ReadAll(SplashFile()));
  std::string error;
  auto path = ResolveClipPath(scratch.Path().string(), "video/http:splash.mp4", error);
  ASSERT_TRUE(path);
  using Make = std::unique_ptr<VideoBackend> (*)();
  for (Make make : {Make(MakeFfmpegVideoBackend), Make([] { return MakeTimedVideoBackend(); })}) {
    auto clip = make()->Open(*path, error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_NEAR(clip->Length(), kSplashSeconds, 1e-3);
  }
}

}  // namespace
