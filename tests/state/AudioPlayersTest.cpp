/*
 * Checks the music and effects players by the voices they leave on a silent backend, so no sound
 * device is needed. Each test loads the Menu scene, steps the world in frames of 0.02 s and
 * reaches a player through its Instance. The fixture must add the audio service before the scene
 * loads, and it keeps a pointer to the backend to count voices and read how long they have played.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioService.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Log.h"
#include "state/MusicManager.h"
#include "state/SFXManager.h"
#include "support/GameWorld.h"

using namespace platform;
using game::MusicManager;
using game::SFXManager;

namespace {

class AudioPlayers : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<SilentAudioBackend>();
    // Taken before the move below, after which the service owns the backend; the pointer is only
    // for looking.
    silent = backend.get();
    game->AddService(std::make_unique<AudioService>(std::move(backend)));
  }
  int VoicesOf(const std::string& clip) const {
    int n = 0;
    // The comparison adds 1 for each voice playing the clip, so overlapping plays of one clip are
    // counted apart.
    for (const auto* v : silent->Playing()) n += v->clipName == clip;
    return n;
  }
  testsupport::GameWorld game;
  SilentAudioBackend* silent = nullptr;
};

TEST_F(AudioPlayers, OneMusicPlayerSurvivesReloadsAndTheMusicGoesOn) {
  game->scenes().LoadNow("Menu");
  game->Step(50);
  ASSERT_TRUE(MusicManager::Instance(*game));
  MusicManager* first = MusicManager::Instance(*game).Get();
  int voice = first->bgMusicSource->MainVoice();
  for (int i = 0; i < 3; ++i) {
    game->scenes().LoadScene("Menu");
    game->Step(10);
  }
  EXPECT_EQ(game->FindAll<MusicManager>().size(), 1u);
  EXPECT_EQ(MusicManager::Instance(*game).Get(), first);
  EXPECT_EQ(game->FindAll<SFXManager>().size(), 1u);
  EXPECT_EQ(first->bgMusicSource->MainVoice(), voice) << "the music was not restarted";
  EXPECT_EQ(VoicesOf("music"), 1);
  // 50 frames and three reloads of 10 make 80 frames, or 1.6 s; music restarted by the last reload
  // would stand near 0.2 s.
  EXPECT_NEAR(silent->Find(voice)->elapsed, 80 * 0.02, 1e-6);
}

TEST_F(AudioPlayers, ClicksOverlapAndLeaveTheClickSourceAtLowVolume) {
  game->scenes().LoadNow("Menu");
  game->Step(1);
  MusicManager* music = MusicManager::Instance(*game).Get();
  ASSERT_NE(music, nullptr);
  // A volume far from 0.2 makes sure that the value checked below was set by PlaySFX.
  music->buttonClickSource->SetVolume(0.9f);
  music->PlaySFX(SoundClips::Get("click"));
  EXPECT_FLOAT_EQ(music->buttonClickSource->volume, 0.2f);
  game->Step(1);
  music->PlaySFX(SoundClips::Get("click"));
  EXPECT_EQ(VoicesOf("click"), 2) << "a second click does not cut the first";
  music->PlaySFX(nullptr);
  EXPECT_EQ(VoicesOf("click"), 2);
}

TEST_F(AudioPlayers, StoppedMusicStartsAgainFromTheBeginning) {
  game->scenes().LoadNow("Menu");
  game->Step(100);
  MusicManager* music = MusicManager::Instance(*game).Get();
  music->StopBgMusic();
  EXPECT_FALSE(music->bgMusicSource->IsPlaying());
  music->EnsureMusicPlaying();
  game->Step(1);
  // The music had played 100 frames, about 2 s, before the stop, so one frame's worth of time
  // means a new start, not a resume.
  EXPECT_NEAR(silent->Find(music->bgMusicSource->MainVoice())->elapsed, 0.02, 1e-6);
}

TEST_F(AudioPlayers, TheEffectsPlayerWarnsAboutAMissingClip) {
  game->scenes().LoadNow("Menu");
  game->Step(1);
  ASSERT_TRUE(SFXManager::Instance(*game));
  LogCapture log;
  SFXManager::Instance(*game)->PlaySFX(nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning, "SFXManager: "), 1);
  SFXManager::Instance(*game)->PlaySFX(SoundClips::Get("jump"));
  SFXManager::Instance(*game)->PlaySFX(SoundClips::Get("jump"));
  EXPECT_EQ(VoicesOf("jump"), 2);
}

}  // namespace
