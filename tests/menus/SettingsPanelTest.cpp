// The settings panel on the shipped main menu and play scene: the sound switches silence the two
// persistent players and hold after a restart, the language changes every keyed label, tilt
// calibration is off by default and steers from the set resting tilt when on, the 3D resolution
// steps down and back, and every choice stays out of the preference store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "menus/SettingsPanel.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/RenderService.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/Text.h"
#include "play/PauseMenu.h"
#include "play/PlayerMovement.h"
#include "state/MusicManager.h"
#include "state/PlayerSettings.h"
#include "state/PrefKeys.h"
#include "state/SFXManager.h"
#include "support/GameWorld.h"

using namespace platform;
using game::MusicManager;
using game::SettingsPanel;

namespace {

class SettingsWorld {
 public:
  explicit SettingsWorld(const std::string& dir) : game(dir) {
    silent = game.AddPlayServices();
    game->AddService(std::make_unique<StringTable>(std::string(QUORVEL_SOURCE_ASSETS) + "/strings"));
  }
  void Open(const std::string& scene) {
    game->scenes().LoadNow(scene);
    game->Step(2);
    panel = game->FindFirstActive<SettingsPanel>();
    ASSERT_NE(panel, nullptr);
    panel->Open();
    game->Step(1);
  }
  std::string Shown(const std::string& path) {
    return game->Find("Canvas/SettingsPanel/Card/" + path)->GetComponent<Text>()->text;
  }
  int Started(const std::string& clip) const {
    int n = 0;
    for (const auto& v : silent->Voices()) n += v.clipName == clip;
    return n;
  }
  float MusicVolume() const {
    return silent->Find(MusicManager::Instance(*game.world)->bgMusicSource->MainVoice())->volume;
  }

  testsupport::GameWorld game;
  SilentAudioBackend* silent = nullptr;
  SettingsPanel* panel = nullptr;
};

TEST(SettingsPanel, TheSoundSwitchesSilenceBothPlayersAndHoldAfterARestart) {
  testsupport::TempDir dir;
  {
    SettingsWorld w(dir.path);
    w.Open("Menu");
    EXPECT_EQ(w.Shown("Music/Label"), "On");
    EXPECT_GT(w.MusicVolume(), 0.0f);
    w.panel->ToggleMusic();
    EXPECT_EQ(w.MusicVolume(), 0.0f) << "the music plays on, unheard";
    EXPECT_EQ(w.Shown("Music/Label"), "Off");
    w.panel->ToggleEffects();
    EXPECT_EQ(w.Shown("Effects/Label"), "Off");
    const int clicks = w.Started("click"), jumps = w.Started("jump");
    w.panel->Close();
    MusicManager::Instance(*w.game)->PlaySFX(SoundClips::Get("click"));
    game::SFXManager::Instance(*w.game)->PlaySFX(SoundClips::Get("jump"));
    EXPECT_EQ(w.Started("click"), clicks);
    EXPECT_EQ(w.Started("jump"), jumps);
    EXPECT_EQ(Prefs(*w.game).Entries().size(), 0u) << "the choices are not preference keys";
  }
  SettingsWorld again(dir.path);
  again.Open("Menu");
  EXPECT_EQ(again.MusicVolume(), 0.0f);
  EXPECT_EQ(again.Shown("Music/Label"), "Off");
  EXPECT_EQ(again.Shown("Effects/Label"), "Off");
  again.panel->ToggleMusic();
  EXPECT_GT(again.MusicVolume(), 0.0f);
  EXPECT_TRUE(std::filesystem::exists(dir.path + "/options.json"));
}

TEST(SettingsPanel, TheLanguageChangesEveryKeyedLabelAtOnceAndIsKept) {
  testsupport::TempDir dir;
  SettingsWorld w(dir.path);
  game::PlayerSettings::Of(*w.game).Apply(*w.game);
  w.Open("Menu");
  auto play = [&] { return w.game->Find("Canvas/SafeArea/Column/PlayButton/Label")->GetComponent<Text>()->text; };
  const std::string system = Strings(*w.game)->Language();
  // System's choice, then every table in turn, then the system's again.
  const std::pair<const char*, const char*> steps[] = {
      {"Deutsch", "SPIELEN"}, {"English", "PLAY"}, {"Español", "JUGAR"}, {"Português (Brasil)", "JOGAR"}};
  for (auto [name, label] : steps) {
    w.panel->NextLanguage();
    w.game->Step(1);
    EXPECT_EQ(w.Shown("Language/Label"), name);
    EXPECT_EQ(play(), label);
  }
  w.panel->NextLanguage();
  w.game->Step(1);
  EXPECT_EQ(Strings(*w.game)->Language(), system);
  EXPECT_EQ(game::PlayerSettings(dir.path + "/options.json").Language(), "");
  w.panel->NextLanguage();  // German, for the next start
  EXPECT_EQ(game::PlayerSettings(dir.path + "/options.json").Language(), "de");
  // The level label's word is translated too; loading a scene keeps the language.
  Prefs(*w.game).SetInt(game::keys::kSelectedLevelIndex, 4);
  w.game->scenes().LoadNow("Gameplay2.0");
  w.game->Step(1);
  EXPECT_EQ(w.game->Find("Canvas/LevelLabel")->GetComponent<Text>()->text, "Level 5");
  w.game->FindFirstActive<game::PauseMenu>()->TogglePauseMenu();
  w.game->Step(1);
  EXPECT_EQ(w.game->Find("Canvas/PausePanel/Card/Resume/Label")->GetComponent<Text>()->text, "Weiter");
}

// How far the ship moves sideways while steering with a steady tilt for a few frames.
float SteerWith(const std::string& dir, float tilt, const std::function<void(SettingsPanel&)>& choose) {
  SettingsWorld w(dir);
  w.game->GetService<Input>()->SetAcceleration(Vec3(tilt, 0, 0));
  w.game->scenes().LoadNow("Gameplay2.0");
  w.game->Step(1);
  choose(*w.game->FindAll<SettingsPanel>().front());
  auto* movement = w.game->FindFirstActive<game::PlayerMovement>();
  const float from = movement->player->transform().Position().x;
  w.game->Step(20);
  return movement->player->transform().Position().x - from;
}

TEST(SettingsPanel, CalibrationIsOffByDefaultAndOnSteersFromTheSetRestingTilt) {
  testsupport::TempDir plain, toggled, calibrated;
  const float untouched = SteerWith(plain.path, 0.3f, [](SettingsPanel&) {});
  // On and off again: steering is exactly what it was, bit for bit.
  const float offAgain = SteerWith(toggled.path, 0.3f, [](SettingsPanel& p) {
    p.ToggleCalibration();
    p.ToggleCalibration();
  });
  EXPECT_EQ(offAgain, untouched);
  EXPECT_NE(untouched, SteerWith(plain.path, 0.0f, [](SettingsPanel&) {})) << "the tilt does steer";
  // Calibrated while held at 0.3: that tilt is level now, here and after a restart.
  const float level = SteerWith(plain.path, 0.0f, [](SettingsPanel&) {});
  EXPECT_EQ(SteerWith(calibrated.path, 0.3f, [](SettingsPanel& p) { p.ToggleCalibration(); }), level);
  EXPECT_EQ(SteerWith(calibrated.path, 0.3f, [](SettingsPanel&) {}), level);
  EXPECT_TRUE(game::PlayerSettings(calibrated.path + "/options.json").TiltCalibrated());
}

TEST(SettingsPanel, TheResolutionStepsDownFromFullToHalfAndBackTakesEffectAtOnceAndIsKept) {
  testsupport::TempDir dir;
  const struct {
    const char* shown;
    float scale;
  } steps[] = {{"Full", 1.0f}, {"3/4", 0.75f}, {"Half", 0.5f}, {"Full", 1.0f}, {"3/4", 0.75f}};
  {
    SettingsWorld w(dir.path);
    auto* renderer = w.game->AddService(MakeRenderService({}));
    w.Open("Menu");
    for (size_t i = 0; i < std::size(steps); ++i) {
      SCOPED_TRACE(i);
      if (i > 0) w.panel->NextResolution();
      EXPECT_EQ(w.Shown("Resolution/Label"), steps[i].shown);
      EXPECT_FLOAT_EQ(renderer->Options().renderScale, steps[i].scale);
    }
  }
  // The next start draws at the kept choice; a scale set between the choices shows the one below.
  SettingsWorld again(dir.path);
  auto* renderer = again.game->AddService(MakeRenderService({}));
  game::PlayerSettings::Of(*again.game).Apply(*again.game);
  EXPECT_FLOAT_EQ(renderer->Options().renderScale, 0.75f);
  game::PlayerSettings::Of(*again.game).SetRenderScale(0.6f);
  again.Open("Gameplay2.0");
  EXPECT_EQ(again.Shown("Resolution/Label"), "Half");
  EXPECT_TRUE(std::filesystem::exists(dir.path + "/options.json"));
}

TEST(SettingsPanel, ADamagedOptionsFileIsSetAsideAndTheDefaultsHold) {
  testsupport::TempDir dir;
  std::ofstream(dir.path + "/options.json") << "{\"music\": fal";
  LogCapture log;
  game::PlayerSettings settings(dir.path + "/options.json");
  EXPECT_TRUE(settings.MusicOn());
  EXPECT_FALSE(settings.TiltCalibrated());
  EXPECT_EQ(log.Count(LogLevel::Warning, "is damaged"), 1);
  EXPECT_TRUE(std::filesystem::exists(dir.path + "/options.json.damaged"));
  settings.SetMusicOn(false);
  EXPECT_FALSE(game::PlayerSettings(dir.path + "/options.json").MusicOn());
}

}  // namespace
