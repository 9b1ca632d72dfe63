// VideoPlayer timing with each way of opening clips: the decoding backend, the timed one, and
// no video service at all (which falls back to the timed one).
#include <gtest/gtest.h>

#include "VideoTestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/SceneBuilder.h"

using namespace platform;
using namespace videotest;

namespace {

// Steps a world in frames of 0.02 s and checks when a VideoPlayer starts, wraps, stops, ends or
// gives up. Each test runs once per backend, and all of them must agree to the frame. The start
// frame shows time 0, so n frames bring the clip to (n - 1) * 0.02 s, and the three-second splash
// ends on frame 151. The second half plays clips that cannot be opened, where the time-out takes
// the place of the length.
class VideoPlayerTiming : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    RegisterVideoTypes();
    world.scenes().NewEmptyScene("Splash");
    UseBackend(world, GetParam());
  }
  World world;
  LogCapture log;
};

// Frames from the start frame until the splash ends, stepping at 0.02 s: the clip time must
// reach the length on the last of them, and not on the one before.
constexpr int kSplashEndFrame = 151;

TEST_P(VideoPlayerTiming, EndsOnceOnTheFrameItsTimeReachesItsLengthWhateverTheTimeScale) {
  for (float scale : {1.0f, 0.0f, 0.25f, 3.0f}) {
    SCOPED_TRACE(Str("time scale ", scale));
    // A fresh world for each scale, so that neither clock nor player carries over. Scale 0 ends on
    // the same frame as the others because the clip runs on unscaled time.
    World w;
    w.scenes().NewEmptyScene("Splash");
    UseBackend(w, GetParam());
    w.SetTimeScale(scale);
    Probe p = MakePlayer(w, kSplashClip);
    CountEnds(p);

    int frames = FramesUntilEnd(w, p, 400);
    ASSERT_GT(frames, 0) << "never ended";
    EXPECT_NEAR(p.player->Length(), kSplashSeconds, 1e-3);
    EXPECT_GE(ClipTimeAfter(frames), p.player->Length() - 1e-3) << "ended early";
    // After 150 frames the clip is at 2.98 s, still short of 3. Together with the check above,
    // this leaves only frame 151.
    EXPECT_LT(ClipTimeAfter(frames - 1), p.player->Length() - 1e-3) << "ended a frame late";
    EXPECT_EQ(frames, kSplashEndFrame);
    EXPECT_DOUBLE_EQ(p.player->Time(), p.player->Length());
    EXPECT_FALSE(p.player->IsPlaying());
    EXPECT_TRUE(p.player->Ended());
    EXPECT_FALSE(p.player->Failed());

    // Four more seconds, longer than a whole play, would bring out a second end.
    w.Step(200, kFrame);
    EXPECT_EQ(p.ends, 1) << "onEnd is raised once per play";
  }
  EXPECT_EQ(log.Count(LogLevel::Warning, "clip"), 0);
}

TEST_P(VideoPlayerTiming, ALoopingClipNeverEndsAndWrapsItsTime) {
  Probe p = MakePlayer(world, kSplashClip);
  p.player->loop = true;
  CountEnds(p);
  const int frames = 376;  // two and a half plays
  world.Step(frames, kFrame);
  EXPECT_EQ(p.ends, 0);
  EXPECT_TRUE(p.player->IsPlaying());
  // 376 frames make 375 steps, or 7.5 s; less two plays of 3 s, the time stands at 1.5 s.
  EXPECT_NEAR(p.player->Time(), ClipTimeAfter(frames) - 2 * kSplashSeconds, 1e-3);
}

TEST_P(VideoPlayerTiming, StopHaltsWithoutAnEndAndPlayStartsAgainFromTheTop) {
  Probe p = MakePlayer(world, kSplashClip);
  CountEnds(p);
  world.Step(51, kFrame);
  ASSERT_TRUE(p.player->IsPlaying());
  p.player->Stop();
  const double stoppedAt = p.player->Time();
  EXPECT_NEAR(stoppedAt, 1.0, 1e-3);
  // Six seconds, twice the clip's length, so a player that was still running would have ended.
  world.Step(300, kFrame);
  EXPECT_FALSE(p.player->IsPlaying());
  EXPECT_FALSE(p.player->Ended());
  EXPECT_EQ(p.ends, 0);
  EXPECT_DOUBLE_EQ(p.player->Time(), stoppedAt);

  p.player->Play();
  // Play resets the time at once, before a frame has run. The next frame is then a start frame,
  // which is why the full 151 are needed again.
  EXPECT_EQ(p.player->Time(), 0);
  EXPECT_EQ(FramesUntilEnd(world, p, 400), kSplashEndFrame);
  EXPECT_EQ(p.ends, 1);
}

TEST_P(VideoPlayerTiming, WaitsForPlayWhenNotToPlayOnStart) {
  Probe p = MakePlayer(world, kSplashClip);
  // Must be cleared before the first frame, since that is where a player starts by itself.
  p.player->playOnStart = false;
  CountEnds(p);
  world.Step(400, kFrame);
  EXPECT_FALSE(p.player->IsPlaying());
  EXPECT_EQ(p.ends, 0);
  EXPECT_EQ(p.player->Time(), 0);

  p.player->Play();
  EXPECT_EQ(FramesUntilEnd(world, p, 400), kSplashEndFrame);
}

TEST_P(VideoPlayerTiming, AListenerMayPlayTheClipAgainFromItsEnd) {
  Probe p = MakePlayer(world, kSplashClip);
  int ends = 0;
  p.player->onEnd.Connect([&](VideoPlayer& player) {
    // Only the first end restarts the clip; without the test each end would start another play.
    // The listener keeps its own count, so CountEnds is not used here.
    if (++ends == 1) player.Play();
  });
  world.Step(kSplashEndFrame, kFrame);
  ASSERT_EQ(ends, 1);
  EXPECT_TRUE(p.player->IsPlaying());
  // The restart happened inside the ending frame, so that frame shows the new play's start.
  world.Step(kSplashEndFrame - 1, kFrame);
  EXPECT_EQ(ends, 2);
  EXPECT_FALSE(p.player->IsPlaying());
  world.Step(100, kFrame);
  EXPECT_EQ(ends, 2);
}

TEST_P(VideoPlayerTiming, AHitchDoesNotSkipTheClip) {
  Probe p = MakePlayer(world, kSplashClip);
  world.Step(1, kFrame);
  // The world caps a frame's delta at maxDeltaTime. The frame before it was the start frame at
  // time 0, so the clip stands at exactly one capped delta instead of past its end.
  world.Frame(30.0);  // thirty seconds in one frame: a load, or the app sent to the background
  EXPECT_TRUE(p.player->IsPlaying());
  EXPECT_NEAR(p.player->Time(), world.time().maxDeltaTime, 1e-6);
}

TEST_P(VideoPlayerTiming, ASceneFileSetsItsFields) {
  Json node = Json::parse(R"({"name": "Intro", "components": [
      {"type": "VideoPlayer", "clip": "video/splash.mp4", "playOnStart": false, "loop": true,
       "timeoutSeconds": 2.5}]})");
  SceneObject* o = SceneBuilder::BuildObject(world, node, "intro.json", nullptr);
  auto* player = o->GetComponent<VideoPlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->clip, "video/splash.mp4");
  EXPECT_FALSE(player->playOnStart);
  EXPECT_TRUE(player->loop);
  EXPECT_FLOAT_EQ(player->timeoutSeconds, 2.5f);
  world.Step(5, kFrame);
  EXPECT_FALSE(player->IsPlaying());
  // Play and Stop are called by name, as bindings do, and the result tells whether the name was
  // found.
  EXPECT_TRUE(player->CallMethod("Play"));
  world.Step(5, kFrame);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_TRUE(player->CallMethod("Stop"));
  EXPECT_FALSE(player->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Backends, VideoPlayerTiming,
                         ::testing::Values(Backend::Decoding, Backend::Timed, Backend::NoService),
                         [](const auto& info) { return std::string(Name(info.param)); });

// ---- clips that cannot be played ----------------------------------------------------------

struct Unplayable {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores. "AbsolutePath" is also compared in the test to choose the clip.
  const char* name;
  const char* clip;
  // Puts files in the scratch folder; the asset root is its "assets" folder.
  void (*prepare)(const fs::path& scratch);
  // A looping player must still end when its clip cannot be played, or whatever waits for the end
  // would wait for ever.
  bool loop;
};

void Nothing(const fs::path&) {}
void Garbage(const fs::path& s) {
  std::string bytes(4096, '\0');
  uint32_t x = 7;
  // The constant seed gives the same bytes on each run. The shift takes higher bits because the
  // lowest ones of such a generator repeat quickly.
  for (char& c : bytes) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
  WriteAll(s / "assets/video/garbage.mp4", bytes);
}
void Empty(const fs::path& s) { WriteAll(s / "assets/video/empty.mp4", ""); }
void Text(const fs::path& s) { WriteAll(s / "assets/video/notes.mp4", "This is not a video, just some notes.\n"); }
// Well-formed sound data under a video name: the file can be read but has no pictures to play.
void Sound(const fs::path& s) { WriteAll(s / "assets/video/sound.mp4", SilentWav(8000)); }
// A playable clip just outside the asset root: playing it would take three seconds, not the time-out.
void Outside(const fs::path& s) {
  WriteAll(s / "outside.mp4", ReadAll(SplashFile()));
  // The folder must exist for "video/../../outside.mp4" to lead to the copy. Otherwise the clip
  // would fail as missing and not because its name is refused.
  fs::create_directories(s / "assets/video");
}

const Unplayable kUnplayable[] = {
    {"Missing", "video/none.mp4", Nothing, false},
    {"MissingLooped", "video/none.mp4", Nothing, true},
    {"RandomBytes", "video/garbage.mp4", Garbage, false},
    {"EmptyFile", "video/empty.mp4", Empty, true},
    {"TextFile", "video/notes.mp4", Text, false},
    {"SoundOnly", "video/sound.mp4", Sound, false},
    {"NoName", "", Nothing, false},
    {"ParentFolder", "../outside.mp4", Outside, false},
    {"ParentFolderInside", "video/../../outside.mp4", Outside, true},
    {"AbsolutePath", "", Outside, false},  // the clip name is the absolute path of outside.mp4
};

class VideoPlayerUnplayable : public ::testing::TestWithParam<std::tuple<Backend, Unplayable>> {};

TEST_P(VideoPlayerUnplayable, EndsAfterTheTimeOutWithOneWarning) {
  auto [backend, c] = GetParam();
  ScratchFolder scratch;
  c.prepare(scratch.Path());
  RegisterVideoTypes();
  World world;
  world.scenes().NewEmptyScene("Splash");
  world.scenes().SetAssetRoot((scratch.Path() / "assets").string());
  UseBackend(world, backend);
  // Capturing starts after the setup, so the count below covers just the player's own warnings.
  LogCapture log;

  // The scratch folder's path is known only at run time, so this one name cannot stand in the
  // table.
  std::string clip = std::string(c.name) == "AbsolutePath" ? (scratch.Path() / "outside.mp4").string() : c.clip;
  Probe p = MakePlayer(world, clip);
  // Far from the splash's three seconds, so a clip that was wrongly played shows up in the frame
  // count.
  p.player->timeoutSeconds = 0.5f;
  p.player->loop = c.loop;
  CountEnds(p);

  int frames = FramesUntilEnd(world, p, 400);
  ASSERT_GT(frames, 0) << "never ended";
  EXPECT_GE(ClipTimeAfter(frames), 0.5 - 1e-3);
  // 0.5 s is 25 steps after the start frame, so the end falls on frame 26; frame 25 is still at
  // 0.48 s.
  EXPECT_LT(ClipTimeAfter(frames - 1), 0.5 - 1e-3);
  EXPECT_TRUE(p.player->Failed());
  EXPECT_EQ(p.player->Length(), 0);
  EXPECT_EQ(p.player->CurrentFrame(), nullptr);
  world.Step(100, kFrame);
  EXPECT_EQ(p.ends, 1);
  // One warning in all, and the next check shows that it is the expected one. The 100 extra frames
  // must not try the clip again.
  EXPECT_EQ(log.Count(LogLevel::Warning, ""), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "cannot be played"), 1);
}

// Three backends with ten clips each give 30 tests.
INSTANTIATE_TEST_SUITE_P(Clips, VideoPlayerUnplayable,
                         ::testing::Combine(::testing::Values(Backend::Decoding, Backend::Timed, Backend::NoService),
                                            ::testing::ValuesIn(kUnplayable)),
                         [](const auto& info) {
                           return std::string(Name(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
