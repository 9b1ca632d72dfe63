// The play scene as the game ships it: galaxy and level activation, level changes, the pause
// panel and the sensitivity slider, on the real "Gameplay2.0" scene file.
#include <gtest/gtest.h>

#include <functional>

#include "platform/audio/AudioService.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Slider.h"
#include "play/GalaxyManager.h"
#include "play/GameplayManager.h"
#include "play/PauseMenu.h"
#include "play/PlayerMovement.h"
#include "state/PrefKeys.h"
#include "support/GameWorld.h"

using namespace platform;
using game::GalaxyManager;
using game::PauseMenu;
using game::PlayerMovement;

namespace {

// Loads the real play scene with a stored galaxy and level, acts on it through keys, interruptions
// or direct calls, and checks the objects, preferences, time scale and clicks that result. Start
// writes the selection before it loads, since the scene reads it while starting, and has to run
// again for each new selection. Scene changes asked for by a button or manager take place on a
// later step, so tests check stored values first, then step and look at the new scene.
class PlayScene : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<SilentAudioBackend>();
    // The plain pointer is taken before the backend is moved into the audio service, which owns it
    // from then on; Clicks reads the voices through it.
    silent = backend.get();
    game->AddService(std::make_unique<Input>());
    game->AddService(std::make_unique<PhysicsWorld>());
    game->AddService(std::make_unique<AudioService>(std::move(backend)));
  }
  void Start(int galaxy, int level) {
    platform::Prefs(*game).SetInt(game::keys::kSelectedGalaxyIndex, galaxy);
    platform::Prefs(*game).SetInt(game::keys::kSelectedLevelIndex, level);
    game->scenes().LoadNow("Gameplay2.0");
    game->Step(1);
  }
  // Looks through hidden objects too, which the checks on levels that are switched off depend on.
  // A path lookup with the game's own Find gives null for a panel that is not shown.
  SceneObject* Object(const std::string& name) {
    for (SceneObject* o : game->AllObjects()) {
      if (o->name == name) return o;
    }
    return nullptr;
  }
  int Clicks() const {
    int n = 0;
    for (const auto& v : silent->Voices()) n += v.clipName == "click";
    return n;
  }
  // Two steps pass: one sees the key down, the other sees it released, so a second call counts as
  // a new press and not as a key still held.
  void PressEscape() {
    game->GetService<Input>()->InjectKey(Key::Escape, true);
    game->Step(1);
    game->GetService<Input>()->InjectKey(Key::Escape, false);
    game->Step(1);
  }
  testsupport::GameWorld game;
  SilentAudioBackend* silent = nullptr;
};

TEST_F(PlayScene, ShowsOnlyTheSelectedGalaxyAndLevel) {
  LogCapture log;
  Start(1, 4);
  for (int g = 0; g < 3; ++g) {
    EXPECT_EQ(Object("Galaxy" + std::to_string(g))->ActiveSelf(), g == 1) << g;
    for (int l = 0; l < 10; ++l) {
      // Looks at each level's own switch, not at whether its parents are active. A level of
      // another galaxy must therefore be off itself, even though its galaxy is off already.
      EXPECT_EQ(Object(Str("G", g, "L", l))->ActiveSelf(), g == 1 && l == 4) << g << " " << l;
    }
  }
  // The label counts from 1 while the stored index counts from 0, so index 4 reads as Level 5.
  EXPECT_EQ(game->Find("Canvas/LevelLabel")->GetComponent<Text>()->text, "Level 5");
  EXPECT_FLOAT_EQ(game->FindFirstActive<PlayerMovement>()->moveSpeed, 3.5f);
  EXPECT_EQ(platform::Prefs(*game).GetInt(game::keys::kSelectedLevelIndex), 4);
  EXPECT_EQ(log.Count("GalaxyManager started. GalaxyIndex=1, LevelIndex=4"), 1);
}

TEST_F(PlayScene, OutOfRangeIndicesWarnAndShowNoLevel) {
  LogCapture log;
  // Only the galaxy, 5, is out of range. The level index 2 is valid, which is why the label below
  // still reads Level 3.
  Start(5, 2);
  EXPECT_EQ(log.Count(LogLevel::Warning, "currentGalaxyIndex is out of range!"), 1);
  for (int l = 0; l < 10; ++l) EXPECT_FALSE(Object(Str("G0L", l))->ActiveSelf());
  EXPECT_FLOAT_EQ(game->FindFirstActive<PlayerMovement>()->moveSpeed, 3.0f) << "the scene's own speed stays";
  EXPECT_EQ(game->Find("Canvas/LevelLabel")->GetComponent<Text>()->text, "Level 3");
}

TEST_F(PlayScene, NextAndPreviousWrapWithinTheGalaxyAndReload) {
  struct Case {
    int level;
    bool next;
    int stored;
  } cases[] = {{9, true, 0}, {0, false, 9}, {3, true, 4}, {3, false, 2}};
  for (const Case& c : cases) {
    Start(2, c.level);
    // Read after Start, whose own load would otherwise be counted with the reload.
    int loads = game->scenes().LoadCount();
    auto* manager = game->FindFirstActive<GalaxyManager>();
    c.next ? manager->LoadNextLevel() : manager->LoadPreviousLevel();
    // The new index is stored by the call itself, before any step, so that the reload on the next
    // step finds it. From level 9 the next is 0, and from 0 the previous is 9.
    EXPECT_EQ(platform::Prefs(*game).GetInt(game::keys::kSelectedLevelIndex), c.stored);
    game->Step(1);
    EXPECT_EQ(game->scenes().LoadCount(), loads + 1) << "the scene reloads";
    EXPECT_EQ(platform::Prefs(*game).GetInt(game::keys::kSelectedGalaxyIndex), 2);
    EXPECT_TRUE(Object(Str("G2L", c.stored))->ActiveSelf());
  }
}

TEST_F(PlayScene, EscapeTwiceResumesWithTwoClicks) {
  Start(0, 0);
  int before = Clicks();
  PressEscape();
  EXPECT_TRUE(game->FindFirstActive<PauseMenu>()->isPaused);
  EXPECT_FLOAT_EQ(game->TimeScale(), 0.0f);
  EXPECT_TRUE(game->Find("Canvas/PausePanel") != nullptr);
  PressEscape();
  EXPECT_EQ(game->Find("Canvas/PausePanel"), nullptr);
  EXPECT_FLOAT_EQ(game->TimeScale(), 0.0f) << "the count after a resume runs first";
  // At 0.02 seconds a step this is 1.8 seconds, and the two steps of PressEscape come on top, so
  // the count is surely over.
  game->Step(90);  // 3 x 0.6 s
  EXPECT_FLOAT_EQ(game->TimeScale(), 1.0f);
  // One click for each Escape; the end of the count adds none.
  EXPECT_EQ(Clicks() - before, 2);
}

TEST_F(PlayScene, AnInterruptionDuringPlayPausesAsEscapeDoes) {
  using Reason = platform::World::PauseReason;
  Start(0, 0);
  auto* movement = game->FindFirstActive<PlayerMovement>();
  int before = Clicks();
  // A phone reports focus loss and the background together: the panel opens once.
  game->SetApplicationPaused(true, Reason::FocusLost);
  game->SetApplicationPaused(true, Reason::Background);
  // Checked without a step in between: the pause has to happen within the call, as an app sent to
  // the background may get no further frame.
  EXPECT_TRUE(game->FindFirstActive<PauseMenu>()->isPaused);
  EXPECT_FLOAT_EQ(game->TimeScale(), 0.0f);
  // Coming back keeps the game paused, frozen in place, until the player resumes.
  game->SetApplicationPaused(false, Reason::Background);
  game->SetApplicationPaused(false, Reason::FocusLost);
  // Taken once both reasons are lifted, so that the five steps after it would show a ship that had
  // started moving again by itself.
  Vec3 at = movement->object().transform().Position();
  game->Step(5);
  EXPECT_TRUE(game->Find("Canvas/PausePanel") != nullptr);
  EXPECT_EQ(movement->object().transform().Position(), at);
  // The Escape that opens a pause gives one click, and so must the two reports together; a second
  // click would mean the panel was opened twice.
  EXPECT_EQ(Clicks() - before, 1);
  // A second interruption over the open panel leaves it open.
  game->SetApplicationPaused(true, Reason::FocusLost);
  game->SetApplicationPaused(false, Reason::FocusLost);
  EXPECT_TRUE(game->FindFirstActive<PauseMenu>()->isPaused);
  PressEscape();
  game->Step(90);  // the count after a resume
  EXPECT_FLOAT_EQ(game->TimeScale(), 1.0f);
}

TEST_F(PlayScene, AnInterruptionLeavesMenusAndOutcomePanelsAlone) {
  game->scenes().LoadNow("Menu");
  game->Step(1);
  game->SetApplicationPaused(true, platform::World::PauseReason::FocusLost);
  game->Step(1);
  EXPECT_FLOAT_EQ(game->TimeScale(), 1.0f) << "a menu keeps running";
  game->SetApplicationPaused(false, platform::World::PauseReason::FocusLost);

  using Reason = platform::World::PauseReason;
  struct Case {
    const char* what;
    std::function<void(platform::World&)> end;
  } cases[] = {
      {"failure", [](platform::World& w) { w.FindFirstActive<game::GameplayManager>()->HandleLevelFailed(); }},
      {"finish", [](platform::World& w) { w.FindFirstActive<game::GameplayManager>()->HandleLevelCleared(); }},
  };
  for (const Case& c : cases) {
    Start(0, 0);
    c.end(*game);
    // The first round interrupts right after the level has ended, the second once the outcome
    // panel has had 0.8 seconds to appear.
    for (bool during : {true, false}) {
      if (!during) game->Step(40);  // past the failure's half second
      // The scale is compared with its value just before the interruption, not with a fixed
      // number: after a failure it is 1 until the panel opens and 0 from then on.
      float scale = game->TimeScale();
      game->SetApplicationPaused(true, Reason::FocusLost);
      game->SetApplicationPaused(false, Reason::FocusLost);
      EXPECT_FALSE(game->FindFirstActive<PauseMenu>()->isPaused) << c.what << (during ? " on its way" : " shown");
      EXPECT_FLOAT_EQ(game->TimeScale(), scale) << c.what;
    }
  }
}

TEST_F(PlayScene, TheSliderStoresTheSensitivityAndSteersAtOnce) {
  Start(0, 0);
  auto* slider = game->FindAll<Slider>().front();
  slider->SetValue(1.5f);
  EXPECT_FLOAT_EQ(platform::Prefs(*game).GetFloat(game::keys::kGyroSensitivity, 0), 1.5f);
  auto* movement = game->FindFirstActive<PlayerMovement>();
  EXPECT_FLOAT_EQ(movement->gyroSensitivity, 1.5f);
  // A full right tilt moves the ship sideways by sensitivity x speed x dt.
  game->GetService<Input>()->SetAcceleration(Vec3(1, 0, 0));
  // The tilt is already set, so the single step that follows is the whole movement measured: 1.5 x
  // 3.0 x 0.02 = 0.09 units.
  float x = movement->player->transform().Position().x;
  game->Step(1);
  EXPECT_NEAR(movement->player->transform().Position().x - x, 1.5f * 3.0f * 0.02f, 1e-4);
  // After a restart the slider shows the stored value and the ship uses it.
  game->FindFirstActive<PauseMenu>()->RestartLevel();
  game->Step(2);
  // Slider and ship are looked up again, because the restart replaced the objects the earlier
  // pointers refer to. The value can only have come back through the preferences.
  EXPECT_FLOAT_EQ(game->FindAll<Slider>().front()->Value(), 1.5f);
  EXPECT_FLOAT_EQ(game->FindFirstActive<PlayerMovement>()->gyroSensitivity, 1.5f);
}

TEST_F(PlayScene, RestartWhilePausedReloadsRunning) {
  Start(0, 2);
  PressEscape();
  // Taken after Escape, so the click of pausing is left out and the two counted below belong to
  // the restart alone.
  int before = Clicks();
  int loads = game->scenes().LoadCount();
  game->FindFirstActive<PauseMenu>()->RestartLevel();
  // Time runs again as soon as the call returns, before the scene has reloaded and without the
  // count that follows a resume.
  EXPECT_FLOAT_EQ(game->TimeScale(), 1.0f);
  EXPECT_EQ(Clicks() - before, 2);
  game->Step(1);
  EXPECT_EQ(game->scenes().LoadCount(), loads + 1);
  EXPECT_EQ(game->scenes().ActiveSceneName(), "Gameplay2.0");
  EXPECT_FALSE(game->FindAll<PauseMenu>().front()->isPaused);
}

TEST_F(PlayScene, LeavingForLevelSelectionMarksTheWayBack) {
  Start(0, 0);
  game->FindFirstActive<PauseMenu>()->OnLevelSelectionButtonClicked();
  // The mark is stored at the click itself, before the scene changes on the next step, so the
  // level selection can find it while it loads.
  EXPECT_EQ(platform::Prefs(*game).GetInt(game::keys::kCameFromGameplay), 1);
  game->Step(1);
  EXPECT_EQ(game->scenes().ActiveSceneName(), "LevelSelection");
}

}  // namespace
