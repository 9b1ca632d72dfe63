// The SDL_mixer backend on SDL's dummy audio driver, which mixes in real time without hardware.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>

#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/core/Log.h"

namespace audiotest {
namespace {

using platform::MixerAudioBackend;

// Opens a real mixer on the dummy driver and checks that voice ids, channels and the fallback to
// silence stay consistent. The fixture changes the driver name in the process environment before a
// test body runs and puts the former state back afterwards, so a mixer has to be opened inside the
// test body. One test goes through an AudioSource in a World; the others call the backends
// directly.
class MixerAudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The text is copied because the setenv below may invalidate the pointer getenv returned. An
    // empty optional records that the variable was not set, which TearDown must tell apart from a
    // variable set to empty text.
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) savedDriver_ = old;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::RegisterAudioTypes();
    tone = ToneClip("test/mixer-tone", 5.0);
  }
  void TearDown() override {
    if (savedDriver_) {
      setenv("SDL_AUDIODRIVER", savedDriver_->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }
  // Reports a failed opening with its reason but still returns null, since an ASSERT cannot be
  // used in a function that returns a value. Callers therefore check the pointer themselves before
  // using it.
  std::unique_ptr<MixerAudioBackend> Open() {
    std::string why;
    auto mixer = MixerAudioBackend::TryOpen(&why);
    EXPECT_NE(mixer, nullptr) << why;
    return mixer;
  }

  platform::ClipRef tone;

 private:
  std::optional<std::string> savedDriver_;
};

TEST_F(MixerAudioBackendTest, OverlappingOneShotsOnOneSourceBothPlay) {
  auto mixer = Open();
  ASSERT_NE(mixer, nullptr);
  MixerAudioBackend* raw = mixer.get();
  platform::World world;
  world.scenes().NewEmptyScene("T");
  world.AddService(std::make_unique<platform::AudioService>(std::move(mixer)));
  auto* source = world.CreateObject("Speaker")->AddComponent<platform::AudioSource>();
  source->clip = tone;
  source->loop = true;

  source->Play();
  source->PlayOneShot(tone);
  source->PlayOneShot(tone, 0.5f);
  world.Step(2);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->PlayingOneShots(), 2);

  // Stop ends the source's main voice and leaves its one-shots sounding; disabling the source ends
  // those too.
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->PlayingOneShots(), 2);
  source->SetEnabled(false);
  EXPECT_EQ(source->PlayingOneShots(), 0);
  EXPECT_GE(raw->MixerChannels(), 3);
}

TEST_F(MixerAudioBackendTest, MoreVoicesThanChannelsAllPlay) {
  auto mixer = Open();
  ASSERT_NE(mixer, nullptr);
  // Taken before anything plays, so eight voices more than this cannot all sound unless the
  // backend adds channels. They loop, so none can run out before it is checked.
  const int channels = mixer->MixerChannels();
  std::vector<int> voices;
  for (int i = 0; i < channels + 8; ++i) voices.push_back(mixer->Play(tone, 0.1f, true));
  for (int v : voices) EXPECT_TRUE(mixer->IsPlaying(v)) << v;
  EXPECT_GT(mixer->MixerChannels(), channels);

  mixer->Stop(voices[3]);
  EXPECT_FALSE(mixer->IsPlaying(voices[3]));
  // The freed channel goes to a new voice; the stopped voice stays stopped.
  const int next = mixer->Play(tone, 1.0f, false);
  EXPECT_TRUE(mixer->IsPlaying(next));
  EXPECT_FALSE(mixer->IsPlaying(voices[3]));
}

TEST_F(MixerAudioBackendTest, AShortClipEndsByItself) {
  auto mixer = Open();
  ASSERT_NE(mixer, nullptr);
  platform::ClipRef blip = ToneClip("test/mixer-blip", 0.05);
  const int voice = mixer->Play(blip, 1.0f, false);
  const int looped = mixer->Play(blip, 1.0f, true);
  // The dummy device consumes sound at the real rate; allow it far more than the clip's length.
  for (int waited = 0; waited < 5000 && mixer->IsPlaying(voice); waited += 10) {
    // Sleep and Update advance by the same 10 ms, and the loop gives up after 500 turns, so a
    // voice that never ends fails the test instead of hanging it.
    SDL_Delay(10);
    mixer->Update(0.01);
  }
  EXPECT_FALSE(mixer->IsPlaying(voice));
  EXPECT_TRUE(mixer->IsPlaying(looped));
}

TEST_F(MixerAudioBackendTest, ClipsWithNothingToPlayGiveQuietVoices) {
  auto mixer = Open();
  ASSERT_NE(mixer, nullptr);
  auto empty = std::make_shared<platform::SoundClip>();
  empty->name = "test/empty";
  // Clips that cannot sound still get positive, distinct ids, which callers can keep and pass on
  // like others.
  const int a = mixer->Play(nullptr, 1, false);
  const int b = mixer->Play(empty, 1, true);
  EXPECT_GT(a, 0);
  EXPECT_GT(b, a);
  EXPECT_FALSE(mixer->IsPlaying(a));
  EXPECT_FALSE(mixer->IsPlaying(b));
  mixer->SetVolume(b, 0.5f);
  mixer->Stop(b);
}

TEST_F(MixerAudioBackendTest, CreateFallsBackToSilenceWhenTheDeviceIsTaken) {
  platform::LogCapture log;
  std::unique_ptr<platform::AudioBackend> first = MixerAudioBackend::Create();
  // Create gives the device backend (its type lives in the mixer module) or the silent one.
  ASSERT_NE(first, nullptr);
  // Had the first call fallen back to silence, nothing would hold the device and the second call
  // would prove nothing.
  ASSERT_EQ(dynamic_cast<platform::SilentAudioBackend*>(first.get()), nullptr);
  std::unique_ptr<platform::AudioBackend> second = MixerAudioBackend::Create();
  EXPECT_NE(dynamic_cast<platform::SilentAudioBackend*>(second.get()), nullptr);
  EXPECT_EQ(log.Count(platform::LogLevel::Info, "Sound:"), 2);
  EXPECT_EQ(log.Count(platform::LogLevel::Info, "silent"), 1);

  // Once the first is gone the device can be opened again.
  first.reset();
  EXPECT_NE(Open(), nullptr);
}

TEST_F(MixerAudioBackendTest, CreateFallsBackToSilenceWithoutAnyDevice) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  platform::LogCapture log;
  std::unique_ptr<platform::AudioBackend> backend = MixerAudioBackend::Create();
  auto* silent = dynamic_cast<platform::SilentAudioBackend*>(backend.get());
  ASSERT_NE(silent, nullptr);
  EXPECT_EQ(log.Count(platform::LogLevel::Info, "silent"), 1);
  const int voice = silent->Play(tone, 1, false);
  EXPECT_TRUE(silent->IsPlaying(voice));
}

}  // namespace
}  // namespace audiotest
