// Sources on the silent backend: main voice and one-shots, ends of clips, volumes, the listener,
// enabling and disabling, scene loads and worlds without sound.
#include <gtest/gtest.h>

#include "platform/audio/AudioTestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"

namespace audiotest {
namespace {

using platform::AudioService;
using platform::AudioSource;
using platform::SilentAudioBackend;

// Drives AudioSource components in a stepped World and reads the outcome from SilentAudioBackend,
// which records voices without making sound. Play and PlayOneShot ask the backend for voices, and
// each World::Step moves those playing on by 0.02 s, the source of the elapsed times expected
// below. The id from MainVoice leads to the backend's record through VoiceOf, while one-shots are
// found by their place in Playing, which lists voices in the order they started. The last two
// tests call the backend directly.
std::vector<std::string> PlayingClipNames(const SilentAudioBackend& silent) {
  std::vector<std::string> names;
  for (const auto* v : silent.Playing()) names.push_back(v->clipName);
  return names;
}

using AudioSourceTest = SilentWorldTest;

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheMainVoice) {
  AudioSource* source = MakeSource("Speaker", long_);
  source->Play();
  source->PlayOneShot(half);
  world.Step(5);
  source->PlayOneShot(half, 0.5f);
  world.Step(1);

  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->PlayingOneShots(), 2);
  // The comparison covers order as well as names, which is what lets the checks below use index 1
  // for the earlier one-shot and 2 for the later.
  EXPECT_EQ(PlayingClipNames(*silent),
            (std::vector<std::string>{"test/ten-seconds", "test/half-second", "test/half-second"}));
  // The first one-shot has run six frames, the second one: they are separate voices.
  const auto playing = silent->Playing();
  EXPECT_NEAR(playing[1]->elapsed, 0.12, 1e-6);
  EXPECT_NEAR(playing[2]->elapsed, 0.02, 1e-6);
  EXPECT_FLOAT_EQ(playing[2]->volume, 0.5f);
  EXPECT_FALSE(playing[1]->loop);
}

TEST_F(AudioSourceTest, PlayRestartsTheClipFromTheBeginning) {
  AudioSource* source = MakeSource("Speaker", long_);
  source->loop = true;
  source->Play();
  const int first = source->MainVoice();
  world.Step(10);
  EXPECT_NEAR(VoiceOf(first).elapsed, 0.2, 1e-6);

  // A restart ends the running voice and starts another instead of rewinding it, so an id taken
  // from MainVoice before the call goes stale.
  source->Play();
  EXPECT_NE(source->MainVoice(), first);
  EXPECT_FALSE(silent->IsPlaying(first));
  EXPECT_EQ(silent->PlayingCount(), 1);
  // No frame has passed since the restart, so the time is exactly zero and needs no tolerance.
  EXPECT_EQ(VoiceOf(source->MainVoice()).elapsed, 0.0);
  EXPECT_TRUE(VoiceOf(source->MainVoice()).loop);
  world.Step(1);
  EXPECT_TRUE(source->IsPlaying());
}

// One row of the table for VoiceEndTest: how the source is set up, how many frames run, and what
// the backend should then report.
struct EndCase {
  const char* name;
  bool loop;
  float timeScale;
  int frames;
  bool playingAfter;
  // Seconds run since the start, not the position within the clip. A one-off voice stops counting
  // at its length, so 60 frames give 0.5 and not 1.2, while a loop is not wrapped: 100 frames give
  // 2.0.
  double elapsedAfter;
};

class VoiceEndTest : public SilentWorldTest, public ::testing::WithParamInterface<EndCase> {};

// The half-second clip at 0.02 s a frame: 25 frames reach its length exactly. Sound runs on
// real time, so a stopped game clock does not hold it back.
TEST_P(VoiceEndTest, OneOffVoicesEndAtTheClipLengthAndLoopsRunOn) {
  const EndCase& c = GetParam();
  AudioSource* source = MakeSource("Speaker", half);
  source->loop = c.loop;
  world.SetTimeScale(c.timeScale);
  source->Play();
  world.Step(c.frames);
  EXPECT_EQ(source->IsPlaying(), c.playingAfter);
  // Works after the end too, because the backend keeps the records of recently finished voices and
  // the source keeps its id.
  EXPECT_NEAR(VoiceOf(source->MainVoice()).elapsed, c.elapsedAfter, 1e-6);
}

// The last argument names each case in the test report; GoogleTest accepts only letters, digits
// and underscores there, so the names have no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, VoiceEndTest,
                         ::testing::Values(EndCase{"OneFrameShort", false, 1, 24, true, 0.48},
                                           EndCase{"AtTheLength", false, 1, 25, false, 0.5},
                                           EndCase{"WellPast", false, 1, 60, false, 0.5},
                                           EndCase{"GameClockStopped", false, 0, 25, false, 0.5},
                                           EndCase{"LoopPastTheLength", true, 1, 100, true, 2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, StopEndsTheMainVoiceButNotTheOneShots) {
  AudioSource* source = MakeSource("Speaker", long_);
  source->Play();
  source->PlayOneShot(long_);
  source->PlayOneShot(half);
  source->Stop();
  world.Step(1);

  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->PlayingOneShots(), 2);
  // The main voice and the first one-shot share a clip, so the names alone cannot tell which of
  // them ended; the two checks above settle that.
  EXPECT_EQ(PlayingClipNames(*silent), (std::vector<std::string>{"test/ten-seconds", "test/half-second"}));
}

TEST_F(AudioSourceTest, ListenerVolumeScalesEveryVoiceOfEveryWorld) {
  AudioSource* source = MakeSource("Speaker", long_);
  source->volume = 0.8f;
  source->Play();
  AudioService::SetListenerVolume(0.5f);
  // A one-shot's own scale multiplies the source's volume: 0.8 * 0.5 gives a voice volume of 0.4,
  // and the listener's 0.5 brings it to the 0.2 expected below.
  source->PlayOneShot(long_, 0.5f);

  EXPECT_FLOAT_EQ(AudioService::ListenerVolume(), 0.5f);
  EXPECT_FLOAT_EQ(silent->EffectiveVolume(source->MainVoice()), 0.4f);
  EXPECT_FLOAT_EQ(silent->Playing().back()->volume * silent->ListenerVolume(), 0.2f);

  // A World made later starts at the same listener volume.
  auto later = std::make_unique<SilentAudioBackend>();
  // Taken before the move, after which the service owns the backend and later is null.
  SilentAudioBackend* laterSilent = later.get();
  AudioService other(std::move(later));
  EXPECT_FLOAT_EQ(laterSilent->ListenerVolume(), 0.5f);

  // The setter is static and reaches both live backends. Values outside 0 to 1 are held at the
  // nearer end, so 3 acts as 1 and -1 as 0.
  AudioService::SetListenerVolume(3.0f);
  EXPECT_FLOAT_EQ(silent->ListenerVolume(), 1.0f);
  EXPECT_FLOAT_EQ(laterSilent->ListenerVolume(), 1.0f);
  AudioService::SetListenerVolume(-1.0f);
  EXPECT_FLOAT_EQ(silent->EffectiveVolume(source->MainVoice()), 0.0f);
}

TEST_F(AudioSourceTest, SetVolumeReachesTheSoundingVoices) {
  AudioSource* source = MakeSource("Speaker", long_);
  source->Play();
  source->PlayOneShot(long_, 0.5f);
  source->SetVolume(0.4f);

  EXPECT_FLOAT_EQ(source->volume, 0.4f);
  EXPECT_FLOAT_EQ(VoiceOf(source->MainVoice()).volume, 0.4f);
  // A sounding one-shot keeps the scale it was started with: 0.4 * 0.5 = 0.2. The one started next
  // has the default scale and gets the full 0.4.
  EXPECT_FLOAT_EQ(silent->Playing().back()->volume, 0.2f);
  source->PlayOneShot(long_);
  EXPECT_FLOAT_EQ(silent->Playing().back()->volume, 0.4f);

  // The range is held to 0 to 1 here as well, so a fade that overshoots cannot amplify or invert
  // the sound.
  source->SetVolume(7.0f);
  EXPECT_FLOAT_EQ(VoiceOf(source->MainVoice()).volume, 1.0f);
  source->SetVolume(-2.0f);
  EXPECT_FLOAT_EQ(VoiceOf(source->MainVoice()).volume, 0.0f);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnlyTheFirstTimeTheSourceIsEnabled) {
  platform::SceneObject* object = world.CreateObject("Speaker");
  // Deactivated before the component is added, so that clip and playOnAwake are in place by the
  // time the source is first enabled.
  object->SetActive(false);
  auto* source = object->AddComponent<AudioSource>();
  source->clip = long_;
  source->playOnAwake = true;
  EXPECT_FALSE(source->IsPlaying());

  object->SetActive(true);
  EXPECT_TRUE(source->IsPlaying());
  // Disabling stops the voice, and the first enabling has used up playOnAwake, so switching back
  // on leaves the source silent.
  source->SetEnabled(false);
  source->SetEnabled(true);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, DisablingOrDestroyingStopsEveryVoiceOfTheSource) {
  struct Case {
    const char* what;
    std::function<void(platform::World&, AudioSource&)> act;
  };
  const Case cases[] = {
      {"component disabled", [](platform::World&, AudioSource& s) { s.SetEnabled(false); }},
      {"object deactivated", [](platform::World&, AudioSource& s) { s.object().SetActive(false); }},
      {"parent deactivated", [](platform::World&, AudioSource& s) { s.object().Parent()->SetActive(false); }},
      {"object destroyed", [](platform::World& w, AudioSource& s) { w.Destroy(&s.object()); }},
      {"component destroyed", [](platform::World& w, AudioSource& s) { w.Destroy(&s); }},
  };
  // Plays throughout all cases to show that stopping one source leaves the others alone; it is the
  // one voice left in the counts below.
  AudioSource* bystander = MakeSource("Bystander", long_);
  bystander->Play();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::SceneObject* parent = world.CreateObject("Parent");
    auto* source = world.CreateObject("Speaker", &parent->transform())->AddComponent<AudioSource>();
    source->clip = long_;
    source->loop = true;
    source->Play();
    source->PlayOneShot(long_);
    // Kept in a local because two of the actions destroy the source and a third destroys its
    // object, after which only the backend can be asked.
    const int main = source->MainVoice();
    // The bystander, the main voice and the one-shot.
    ASSERT_EQ(silent->PlayingCount(), 3);
    c.act(world, *source);
    world.Step(1);
    EXPECT_FALSE(silent->IsPlaying(main));
    EXPECT_EQ(silent->PlayingCount(), 1);
    // Clears this round's objects so the next case starts with the bystander alone.
    world.Destroy(parent);
    world.Step(1);
  }
  EXPECT_TRUE(bystander->IsPlaying());
}

TEST_F(AudioSourceTest, ADisabledSourceStaysSilentAndSaysWhy) {
  AudioSource* source = MakeSource("Speaker", long_);
  source->SetEnabled(false);
  platform::LogCapture log;
  source->Play();
  source->PlayOneShot(half);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(silent->PlayingCount(), 0);
  // One warning for each of the two refused calls, both naming the object so that the silent
  // source can be found.
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "Speaker"), 2);
}

TEST_F(AudioSourceTest, ASourceKeptAcrossLoadsPlaysOnWhileTheOthersStop) {
  world.scenes().AddSceneBuilder("Next", [](platform::World&) {});
  AudioSource* music = MakeSource("Music", long_);
  music->loop = true;
  world.KeepAcrossLoads(&music->object());
  music->Play();
  // A handle can be tested for whether its object survived the load, which a plain pointer cannot
  // tell.
  platform::Handle<AudioSource> kept(music);
  AudioSource* local = MakeSource("Local", long_);
  local->Play();
  // The source goes away with its scene, so its voice has to be followed by id.
  const int localVoice = local->MainVoice();

  world.scenes().LoadScene("Next");
  world.Step(3);
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->IsPlaying());
  // Three frames at 0.02 s: the music was neither restarted nor held up by the scene load.
  EXPECT_NEAR(VoiceOf(kept->MainVoice()).elapsed, 0.06, 1e-6);
  EXPECT_FALSE(silent->IsPlaying(localVoice));
}

TEST_F(AudioSourceTest, ApplicationPauseHoldsEveryVoiceInPlace) {
  AudioSource* source = MakeSource("Speaker", half);
  source->Play();
  world.Step(5);
  world.SetApplicationPaused(true);
  // Fifty frames would be a full second, twice the clip's length, so a voice that ran on during
  // the pause would have ended.
  world.Step(50);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(VoiceOf(source->MainVoice()).elapsed, 0.1, 1e-6);
  world.SetApplicationPaused(false);
  // The 5 frames before the pause and these 20 make 25, exactly the clip's 0.5 s, so no paused
  // frame was counted.
  world.Step(20);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, SourcesInAWorldWithoutSoundAreSilentAndHarmless) {
  // This World is given no AudioService, so the source finds no backend to ask for a voice. Its
  // calls must still return normally, and SetVolume still stores the value.
  platform::World bare;
  bare.scenes().NewEmptyScene("Bare");
  auto* source = bare.CreateObject("Speaker")->AddComponent<AudioSource>();
  source->clip = long_;
  source->Play();
  source->PlayOneShot(half);
  source->SetVolume(0.3f);
  bare.Step(2);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->PlayingOneShots(), 0);
  EXPECT_FLOAT_EQ(source->volume, 0.3f);
  source->Stop();
  bare.Destroy(&source->object());
  bare.Step(1);
}

TEST(SilentAudioBackendTest, ForgetsOldFinishedVoicesButNeverPlayingOnes) {
  SilentAudioBackend silent;
  platform::ClipRef tick = ToneClip("test/tick", 0.01);
  // The 500 updates below cover 10 s, so this voice is still playing at the end although it is the
  // oldest of all.
  platform::ClipRef hum = ToneClip("test/hum", 20.0);
  const int humVoice = silent.Play(hum, 1, false);
  int last = 0;
  for (int i = 0; i < 500; ++i) {
    // A tick lasts 0.01 s and one update covers 0.02 s, so each tick has finished before the next
    // one starts.
    last = silent.Play(tick, 1, false);
    silent.Update(0.02);
  }
  EXPECT_TRUE(silent.IsPlaying(humVoice));
  // The limit counts finished voices only; the extra one is the hum.
  EXPECT_EQ(silent.Voices().size(), SilentAudioBackend::kFinishedKept + 1);
  EXPECT_NE(silent.Find(humVoice), nullptr);
  EXPECT_NE(silent.Find(last), nullptr);
  // Ids rise by one for each voice, so the ticks kept run from last - kFinishedKept + 1 to last,
  // and this is the newest one forgotten.
  EXPECT_EQ(silent.Find(last - static_cast<int>(SilentAudioBackend::kFinishedKept)), nullptr);
}

TEST(SilentAudioBackendTest, VoicesWithoutSoundHaveIdsButDoNotPlay) {
  SilentAudioBackend silent;
  auto empty = std::make_shared<platform::SoundClip>();
  empty->name = "test/empty";
  // Even a voice that cannot sound uses up an id, so callers always get a positive number, and
  // asking for a loop does not make it play.
  const int a = silent.Play(nullptr, 1, true);
  const int b = silent.Play(empty, 1, true);
  EXPECT_GT(a, 0);
  EXPECT_GT(b, a);
  EXPECT_FALSE(silent.IsPlaying(a));
  EXPECT_FALSE(silent.IsPlaying(b));
  EXPECT_FALSE(silent.IsPlaying(12345));
  // Unknown ids are ignored, so a caller may stop or adjust a voice whose record has been dropped.
  silent.Stop(12345);
  silent.SetVolume(12345, 0.5f);
}

}  // namespace
}  // namespace audiotest
