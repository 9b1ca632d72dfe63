// The pooled sound player: clips by name on the first source that is not busy.
#include <gtest/gtest.h>

#include "platform/audio/AudioService.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"
#include "presentation/MicroSoundSystem.h"
#include "support/GameWorld.h"

namespace {

using game::MicroSoundSystem;

platform::ClipRef Clip(const std::string& name, float seconds = 0.5f) {
  auto c = std::make_shared<platform::SoundClip>();
  c->name = name;
  // The sample count is the length times the sample rate, so the clip lasts the seconds asked for.
  c->samples.assign(static_cast<size_t>(seconds * c->sampleRate), int16_t{1000});
  return c;
}

struct Pool : ::testing::Test {
  void SetUp() override {
    game->scenes().NewEmptyScene("Sound");
    game->AddService(std::make_unique<platform::AudioService>(std::make_unique<platform::SilentAudioBackend>()));
    for (const char* n : {"First", "Second"})
      sources.push_back(game->CreateObject(n)->AddComponent<platform::AudioSource>());
    sound = game->CreateObject("MicroSound")->AddComponent<MicroSoundSystem>();
    for (auto* s : sources) sound->AudioSources.emplace_back(s);
    // The second "A" lasts 2 s against 0.5 s for the first, so the length tells which of the two a
    // lookup returns.
    sound->AudioClips = {Clip("A"), Clip("B"), Clip("A", 2)};
    // Start-up runs in this frame, so the sources and clips have to be in place before it.
    game->Step(1);
  }
  testsupport::GameWorld game;
  std::vector<platform::AudioSource*> sources;
  MicroSoundSystem* sound = nullptr;
  // As a member, the capture exists before SetUp runs and therefore sees the lines logged at
  // start-up.
  platform::LogCapture log;
};

TEST_F(Pool, StartLogsTheClipsAndTheFirstOfANameIsTheOneKept) {
  std::vector<std::string> lines;
  for (const auto& l : log.Lines()) {
    // Other lines are left out, so unrelated logging does not break the comparison. The repeated
    // "A" is still announced, although only the first is kept.
    if (l.text == "INITIALIZATION" || l.text.starts_with("Adding ")) lines.push_back(l.text);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"INITIALIZATION", "Adding A", "Adding B", "Adding A"}));
  ASSERT_NE(sound->FindClip("A"), nullptr);
  EXPECT_FLOAT_EQ((*sound->FindClip("A"))->Length(), 0.5f);
  EXPECT_EQ(sound->FindClip("a"), nullptr);  // names compare exactly
}

TEST_F(Pool, PlaysOnTheFirstFreeSourceAndSaysNoToAnUnknownNameOrAFullPool) {
  EXPECT_TRUE(sound->Play("A"));
  EXPECT_EQ(sources[0]->PlayingOneShots(), 1);
  EXPECT_FALSE(sound->Play("C"));
  // The unknown name took up no source: the second one is still free.
  EXPECT_EQ(sound->GetAudioSource(), sources[1]);
  EXPECT_TRUE(sound->Play("B"));
  EXPECT_EQ(sources[1]->PlayingOneShots(), 1);
  EXPECT_EQ(sound->GetAudioSource(), nullptr);
  // "A" is a known clip, so the refusal here comes from both sources being busy.
  EXPECT_FALSE(sound->Play("A"));
  // 40 frames of 0.02 s are 0.8 s, longer than the 0.5 s clips.
  game->Step(40, 0.02f);  // both clips have ended
  EXPECT_EQ(sound->GetAudioSource(), sources[0]);
}

TEST_F(Pool, WithoutASoundSystemInstanceSaysSo) {
  // The object is destroyed and a frame is run before the lookup, so Instance has nothing to find
  // and must return null and log why.
  game->Destroy(&sound->object());
  game->Step(1);
  EXPECT_EQ(MicroSoundSystem::Instance(*game), nullptr);
  EXPECT_TRUE(log.Has(
      "Could not locate an MicroSoundSystem object. You have to have exactly one MicroSoundSystem in the scene."));
}

}  // namespace
