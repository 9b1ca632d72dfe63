// The tutorial as it ships: the ship flies the real "Tutorial" scene through its three prompt
// zones; each prompt slows time while it is up and is answered or left behind.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "play/GameplayManager.h"
#include "play/PanelEntrance.h"
#include "play/PauseMenu.h"
#include "play/TutorialManager.h"
#include "support/GameWorld.h"

using namespace platform;
using game::TutorialManager;

namespace {

class Tutorial : public ::testing::Test {
 protected:
  void SetUp() override {
    game.AddPlayServices();
    input = game->GetService<Input>();
    platform::Prefs(*game).SetString("Tutorial", "true");
    game->scenes().LoadNow("Tutorial");
    game->Step(1);
    tutorial = game->FindFirstActive<TutorialManager>();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->tutorialPanels.size(), 3u);
  }
  bool Shown(int prompt) const { return tutorial->tutorialPanels[static_cast<size_t>(prompt)]->ActiveSelf(); }
  // Steps until `done` holds; fails the test after `limit` frames.
  void StepUntil(const std::function<bool()>& done, const char* what, int limit = 3000) {
    for (int i = 0; i < limit && !done(); ++i) game->Step(1);
    ASSERT_TRUE(done()) << what;
  }
  void EnterZone(int zone) {
    StepUntil([&] { return tutorial->panelCounter == zone + 1; }, "the ship reaches the zone");
  }
  void LeaveZone() {
    StepUntil([&] { return game->TimeScale() == 1.0f; }, "the ship leaves the zone");
  }
  void PressSpace() {
    input->InjectKey(Key::Space, true);
    game->Step(1);
    input->InjectKey(Key::Space, false);
    game->Step(1);
  }
  // Answers the jump prompt so the ship clears the gap after the second zone.
  void JumpThroughSecondZone() {
    EnterZone(1);
    PressSpace();
  }
  // A trigger across the track just ahead of the ship's start.
  void MakeTriggerAhead(const char* name, const char* tag) {
    SceneObject* o = game->CreateObject(name);
    o->tag = tag;
    o->transform().SetPosition(Vec3(0, 0.5f, 1.5f));
    auto* box = o->AddComponent<BoxCollider>();
    box->SetTrigger(true);
    box->SetSize(Vec3(12, 3, 0.5f));
  }
  std::string Stored() { return platform::Prefs(*game).GetString("Tutorial"); }

  testsupport::GameWorld game;
  Input* input = nullptr;
  TutorialManager* tutorial = nullptr;
};

TEST_F(Tutorial, EachZoneShowsItsPromptInSlowTimeUntilItIsLeft) {
  LogCapture log;
  EXPECT_EQ(tutorial->panelCounter, 0);
  for (int p = 0; p < 3; ++p) EXPECT_FALSE(Shown(p)) << p;
  EnterZone(0);
  EXPECT_TRUE(Shown(0));
  EXPECT_FLOAT_EQ(game->TimeScale(), 0.15f);
  EXPECT_EQ(log.Count("Tutorial prompt 0 shown"), 1);
  LeaveZone();
  EXPECT_FALSE(Shown(0));
  EXPECT_EQ(tutorial->panelCounter, 1);
  EXPECT_EQ(Stored(), "true") << "the first zone does not finish the tutorial";
  EXPECT_EQ(log.Count("answered"), 0) << "nothing answered the first prompt";
}

TEST_F(Tutorial, SpaceAnswersTheJumpPromptBeforeTheZoneIsLeftAndJumps) {
  EnterZone(1);
  ASSERT_TRUE(Shown(1));
  auto* body = game->Find("ShipCarrier")->GetComponent<RigidBody>();
  LogCapture log;
  PressSpace();
  EXPECT_FALSE(Shown(1));
  EXPECT_FLOAT_EQ(game->TimeScale(), 1.0f);
  EXPECT_EQ(log.Count("Tutorial prompt 1 answered"), 1);
  EXPECT_GT(body->Velocity().y, 1.0f) << "the same key makes the ship jump";
  EXPECT_EQ(tutorial->panelCounter, 2) << "still inside the zone";
  // Leaving the zone afterwards hides the prompt again without harm, and the ship lands across the gap.
  StepUntil([&] { return tutorial->panelCounter == 3; }, "the ship clears the gap and reaches the third zone");
  EXPECT_EQ(log.Count("Level Failed!"), 0);
}

TEST_F(Tutorial, ATapOnTheJumpPromptAnswersIt) {
  EnterZone(1);
  auto* button = tutorial->tutorialPanels[1]->GetComponent<Button>();
  ASSERT_NE(button, nullptr) << "the jump prompt takes a tap";
  button->Click();
  EXPECT_FALSE(Shown(1));
  EXPECT_FLOAT_EQ(game->TimeScale(), 1.0f);
}

TEST_F(Tutorial, ATiltOfAQuarterAlongXAnswersTheTiltPromptAndFinishesTheTutorial) {
  JumpThroughSecondZone();
  EnterZone(2);
  ASSERT_TRUE(Shown(2));
  EXPECT_FLOAT_EQ(game->TimeScale(), 0.15f);
  EXPECT_EQ(Stored(), "true");
  input->SetAcceleration(Vec3(0.25f, 0, 0));
  game->Step(1);
  EXPECT_FALSE(Shown(2));
  EXPECT_FLOAT_EQ(game->TimeScale(), 1.0f);
  EXPECT_EQ(Stored(), "false");
}

// Upright, the pull is along -y; half reclined, along -y and -z; held upside down, along +y.
class TutorialAtRest : public Tutorial, public ::testing::WithParamInterface<Vec3> {};

TEST_P(TutorialAtRest, APhoneAtRestAnswersNothingOnlyASidewaysTiltFromThereDoes) {
  const Vec3 rest = GetParam();
  input->SetAcceleration(rest);
  JumpThroughSecondZone();
  EnterZone(2);
  game->Step(5);
  EXPECT_TRUE(Shown(2)) << "a phone at rest answered the tilt prompt";
  input->SetAcceleration(rest + Vec3(0, 0.5f, 0));  // tipped towards the player: not sideways
  game->Step(2);
  EXPECT_TRUE(Shown(2));
  input->SetAcceleration(rest + Vec3(-0.25f, 0, 0));  // the left edge down
  game->Step(1);
  EXPECT_FALSE(Shown(2));
  EXPECT_EQ(Stored(), "false");
}

INSTANTIATE_TEST_SUITE_P(Poses, TutorialAtRest,
                         ::testing::Values(Vec3(0, -1, 0), Vec3(0, -0.7f, -0.7f), Vec3(0, 1, 0)));

TEST_F(Tutorial, SteeringKeysAnswerTheTiltPromptButASmallTiltDoesNot) {
  JumpThroughSecondZone();
  EnterZone(2);
  input->SetAcceleration(Vec3(0.15f, -0.1f, -0.9f));  // below the 0.2 threshold sideways
  game->Step(3);
  EXPECT_TRUE(Shown(2));
  input->SetAcceleration(std::nullopt);
  input->InjectKey(Key::Right, true);
  game->Step(1);
  EXPECT_FALSE(Shown(2));
  EXPECT_EQ(Stored(), "false");
}

TEST_F(Tutorial, LeavingTheThirdZoneWithoutInputAlsoFinishesTheTutorial) {
  JumpThroughSecondZone();
  EnterZone(2);
  EXPECT_EQ(Stored(), "true");
  LeaveZone();
  EXPECT_FALSE(Shown(2));
  EXPECT_EQ(Stored(), "false");
}

TEST_F(Tutorial, AnswersDoNotSetAFrozenGameRunning) {
  JumpThroughSecondZone();
  EnterZone(2);
  game->FindFirstActive<game::PauseMenu>()->TogglePauseMenu();
  ASSERT_FLOAT_EQ(game->TimeScale(), 0.0f);
  input->SetAcceleration(Vec3(0.5f, 0, 0));
  game->Step(5);
  EXPECT_FLOAT_EQ(game->TimeScale(), 0.0f) << "the pause panel keeps the game frozen";
  EXPECT_TRUE(Shown(2)) << "the prompt waits until the game runs again";
}

TEST_F(Tutorial, AZoneWithAnotherTagChangesNothing) {
  MakeTriggerAhead("NotAZone", "floor");
  game->Step(50);  // the ship flies through it (built like the fourth zone below, which is heard)
  EXPECT_GT(game->Find("ShipCarrier")->transform().Position().z, 2.5f);
  EXPECT_EQ(tutorial->panelCounter, 0);
  EXPECT_FALSE(Shown(0));
  EXPECT_FLOAT_EQ(game->TimeScale(), 1.0f);
}

TEST_F(Tutorial, AZoneBeyondThePromptsWarnsAndChangesNothing) {
  tutorial->panelCounter = 3;
  LogCapture log;
  MakeTriggerAhead("FourthZone", "Tutorial");
  game->Step(40);
  EXPECT_EQ(log.Count(LogLevel::Warning, "TutorialManager: no prompt 3 for this zone"), 1);
  EXPECT_EQ(tutorial->panelCounter, 3);
  EXPECT_FLOAT_EQ(game->TimeScale(), 1.0f);
}

TEST_F(Tutorial, TheFinishShowsTheTutorialPanelWhoseButtonsLeadToTheMenuAndBack) {
  auto* gameplay = game->FindFirstActive<game::GameplayManager>();
  gameplay->HandleLevelCleared();
  SceneObject* panel = gameplay->levelClearedPopup.Get();
  ASSERT_TRUE(panel->ActiveSelf());
  // The panel takes taps once it has come in.
  auto comeIn = [&](SceneObject* p) {
    auto* entrance = p->GetComponent<game::PanelEntrance>();
    if (entrance) game->Step(static_cast<int>((entrance->hold + entrance->duration) / 0.02f) + 2);
  };
  comeIn(panel);
  auto buttons = panel->GetComponentsInChildren<Button>();
  ASSERT_EQ(buttons.size(), 2u);
  buttons[0]->Click();
  game->Step(1);
  EXPECT_EQ(game->scenes().ActiveSceneName(), "Menu") << "the main button leads to the main menu";
  game->scenes().LoadNow("Tutorial");
  game->Step(1);
  game->FindFirstActive<game::GameplayManager>()->HandleLevelCleared();
  SceneObject* again = game->FindFirstActive<game::GameplayManager>()->levelClearedPopup.Get();
  comeIn(again);
  again->GetComponentsInChildren<Button>()[1]->Click();
  game->Step(1);
  EXPECT_EQ(game->scenes().ActiveSceneName(), "Tutorial") << "play again";
}

TEST_F(Tutorial, RestartFromThePausePanelReloadsTheTutorial) {
  int loads = game->scenes().LoadCount();
  game->FindFirstActive<game::PauseMenu>()->TogglePauseMenu();
  game->FindFirstActive<game::PauseMenu>()->RestartLevel();
  game->Step(1);
  EXPECT_EQ(game->scenes().LoadCount(), loads + 1);
  EXPECT_EQ(game->scenes().ActiveSceneName(), "Tutorial");
  EXPECT_FLOAT_EQ(game->TimeScale(), 1.0f);
}

}  // namespace
