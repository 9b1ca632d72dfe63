// The game's synthesised clips (present, audible, never at full scale, no pops at their edges,
// a seamless music loop, the same every time), the clip store and clip names in scene data.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <future>

#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/ClipSynthesis.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Template.h"

namespace audiotest {
namespace {

using platform::ClipRef;
using platform::SoundClip;
using platform::SoundClips;

double Rms(const std::vector<int16_t>& s) {
  double sum = 0;
  for (int16_t v : s) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / static_cast<double>(s.size()));
}

int Peak(const std::vector<int16_t>& s) {
  int peak = 0;
  for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return peak;
}

const std::vector<std::string> kGameClips = {"click",         "jump",        "swoosh", "explosion",
                                             "levelComplete", "levelFailed", "music"};

TEST(SoundClipsTest, EveryGameClipIsAudibleAndNeverReachesFullScale) {
  for (const std::string& name : kGameClips) {
    SCOPED_TRACE(name);
    ClipRef clip = SoundClips::Get(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, name);
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_GT(clip->Length(), 0.03f);
    EXPECT_GT(Rms(clip->Samples()), 0.02 * 32767) << "too quiet to hear";
    // Scaled up to a healthy level, with headroom left.
    EXPECT_GT(Peak(clip->Samples()), 0.4 * 32767);
    EXPECT_LT(Peak(clip->Samples()), 0.95 * 32767);
    EXPECT_EQ(std::count(clip->Samples().begin(), clip->Samples().end(), int16_t{-32768}), 0);
  }
}

TEST(SoundClipsTest, EffectsStartAndEndAtSilence) {
  for (const std::string& name : kGameClips) {
    if (name == "music") continue;
    SCOPED_TRACE(name);
    const auto& s = SoundClips::Get(name)->Samples();
    // A sharp step at either end would be heard as a pop.
    EXPECT_LT(std::abs(s.front()), 150);
    EXPECT_LT(std::abs(s.back()), 150);
    EXPECT_LT(std::abs(s[1] - s[0]), 600);
    EXPECT_LT(std::abs(s[s.size() - 1] - s[s.size() - 2]), 600);
  }
}

// How far sample i is from where the four before it were heading (a cubic carried one step
// on), reading round the loop. A click or a cut stands out as a large miss.
int Surprise(const std::vector<int16_t>& s, size_t i) {
  const size_t n = s.size();
  auto at = [&](size_t back) { return static_cast<int>(s[(i + n - back) % n]); };
  return std::abs(at(0) - (4 * at(1) - 6 * at(2) + 4 * at(3) - at(4)));
}

TEST(SoundClipsTest, MusicLoopJoinsAsSmoothlyAsItFlowsInside) {
  ClipRef music = SoundClips::Get("music");
  const auto& s = music->Samples();
  ASSERT_GT(music->Length(), 20.0f) << "a loop heard for minutes should not be short";
  std::vector<int> inside;
  for (size_t i = 4; i < s.size(); ++i) inside.push_back(Surprise(s, i));
  std::sort(inside.begin(), inside.end());
  const int typical = inside[inside.size() * 99 / 100];
  // The last samples run on into the first ones as into any others.
  for (size_t i = 0; i < 4; ++i) EXPECT_LE(Surprise(s, i), typical) << "at loop sample " << i;
  EXPECT_LE(std::abs(s.front() - s.back()), 2 * typical);
  // And the join is not hidden in a fade to silence: the music sounds through it.
  EXPECT_GT(Rms(std::vector<int16_t>(s.end() - 4410, s.end())), 0.02 * 32767);
  EXPECT_GT(Rms(std::vector<int16_t>(s.begin(), s.begin() + 4410)), 0.02 * 32767);
}

TEST(SoundClipsTest, SynthesisIsRepeatableAndMadeOnlyOnce) {
  for (const char* name : {"explosion", "swoosh", "music"}) {
    SCOPED_TRACE(name);
    std::optional<SoundClip> a = platform::ClipSynthesis::Make(name), b = platform::ClipSynthesis::Make(name);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->Samples() == b->Samples());
    EXPECT_EQ(SoundClips::Get(name), SoundClips::Get(name));
  }
}

// A clip made on first use costs nothing until its samples are read: not when a scene names it,
// not when a silent run loops it (the music of a headless run); then it is made once, however
// many threads read at the same moment, and a one-shot's length is its made length.
TEST(SoundClipsTest, AClipMadeOnFirstUseIsMadeOnlyWhenItsSamplesAreRead) {
  std::atomic<int> makes = 0;
  ClipRef clip = SoundClip::MadeOnFirstUse("test/lazy", 1000, [&makes] {
    ++makes;
    return std::vector<int16_t>(500, int16_t{100});
  });
  platform::SilentAudioBackend silent;
  const int music = silent.Play(clip, 1.0f, true);
  silent.Update(10.0);
  EXPECT_TRUE(silent.IsPlaying(music));
  EXPECT_TRUE(clip->HasSamples());
  EXPECT_EQ(makes, 0) << "a looping voice in a silent run needs no samples";

  std::vector<std::future<size_t>> readers;
  for (int i = 0; i < 4; ++i) readers.push_back(std::async(std::launch::async, [&] { return clip->Samples().size(); }));
  for (auto& r : readers) EXPECT_EQ(r.get(), 500u);
  EXPECT_EQ(makes, 1);

  const int once = silent.Play(clip, 1.0f, false);
  silent.Update(0.4);
  EXPECT_TRUE(silent.IsPlaying(once));
  silent.Update(0.1);
  EXPECT_FALSE(silent.IsPlaying(once));
  EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
  EXPECT_EQ(makes, 1);
}

TEST(SoundClipsTest, ClipsMadeInTheBackgroundAreTheOnesGetReturns) {
  std::future<void> ready = SoundClips::PrepareInBackground({"levelFailed", "jump"});
  ClipRef jumpMeanwhile = SoundClips::Get("jump");  // may wait for the other thread, never makes a second
  ready.get();
  EXPECT_EQ(SoundClips::Get("jump"), jumpMeanwhile);
  EXPECT_NE(SoundClips::Get("levelFailed"), nullptr);
}

TEST(SoundClipsTest, RegisteredClipsJoinOursAndCanBeRemoved) {
  EXPECT_EQ(SoundClips::Get("test/nothing-by-this-name"), nullptr);
  ClipRef beep = ToneClip("test/beep", 0.1);
  EXPECT_EQ(SoundClips::Get("test/beep"), beep);
  EXPECT_NEAR(beep->Length(), 0.1f, 1e-6);

  const std::vector<std::string> names = SoundClips::Names();
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  for (const std::string& n : kGameClips) EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
  EXPECT_NE(std::find(names.begin(), names.end(), "test/beep"), names.end());

  SoundClips::Register("test/beep", nullptr);
  EXPECT_EQ(SoundClips::Get("test/beep"), nullptr);
}

using ClipFieldTest = SilentWorldTest;

platform::SceneObject* Build(platform::World& world, const platform::Json& component) {
  platform::Json node = {{"name", "Speaker"}, {"components", platform::Json::array({component})}};
  return world.Instantiate(*platform::Templates::FromJson("test/speaker.json", node));
}

TEST_F(ClipFieldTest, SceneDataNamesClipsAndSetsEveryField) {
  auto* source = Build(world, {{"type", "AudioSource"},
                               {"clip", "test/ten-seconds"},
                               {"volume", 0.25},
                               {"loop", true},
                               {"playOnAwake", true}})
                     ->GetComponent<platform::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->clip, long_);
  EXPECT_FLOAT_EQ(source->volume, 0.25f);
  EXPECT_TRUE(source->loop);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_FLOAT_EQ(VoiceOf(source->MainVoice()).volume, 0.25f);

  // A copy of the live object writes the clip out by name and reads it back.
  auto* copy = world.Instantiate(source->object())->GetComponent<platform::AudioSource>();
  EXPECT_EQ(copy->clip, long_);

  auto* silentOne = Build(world, {{"type", "AudioSource"}, {"clip", nullptr}})->GetComponent<platform::AudioSource>();
  EXPECT_EQ(silentOne->clip, nullptr);
}

TEST_F(ClipFieldTest, AnUnknownClipNameIsASceneErrorNamingIt) {
  for (const platform::Json& bad : {platform::Json("no-such-clip"), platform::Json(3)}) {
    SCOPED_TRACE(bad.dump());
    try {
      Build(world, {{"type", "AudioSource"}, {"clip", bad}});
      ADD_FAILURE() << "expected a scene error";
    } catch (const platform::SceneError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("clip"), std::string::npos) << what;
      if (bad.is_string()) {
        EXPECT_NE(what.find("no-such-clip"), std::string::npos) << what;
      }
    }
  }
}

}  // namespace
}  // namespace audiotest
