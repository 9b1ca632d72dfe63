// The tutorial as it ships: the ship flies the real "Tutorial" scene through its three prompt
// zones; each prompt slows time while it is up and is answered or left behind.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#include "play/GameplayManager.h"
#include "play/PanelEntrance.h"
#include "play/PauseMenu.h"
#include "play/TutorialManager.h"
#include "support/GameWorld.h"

using namespace platform;
using game::TutorialManager;

namespace {

// Flies the loaded "Tutorial" scene through its prompt zones and checks what each one does to the
// panels, the time scale and the stored "Tutorial" preference. Entering a zone raises
// `panelCounter`, shows the panel at the old count and slows time to 0.15; an answer or leaving
// the zone hides the panel and sets time back to 1. The helpers wait on those two values, so zones
// have to be taken in order, and a flight to the third zone needs a jump in the second. The
// preference stays "true" until the third prompt is answered or left, then becomes "false".
class Tutorial : public ::testing::Test {
 protected:
  void SetUp() override {
    game.AddPlayServices();
    input = game->GetService<Input>();
    // Written before the load, so a "false" read later can only come from the flight under test.
    platform::Prefs(*game).SetString("Tutorial", "true");
    game->scenes().LoadNow("Tutorial");
    game->Step(1);
    tutorial = game->FindFirstActive<TutorialManager>();
    // A fatal failure in SetUp keeps the test body from running, so the tests may use `tutorial`
    // unchecked. The size check likewise covers `Shown`, which indexes panels 0 to 2 without a
    // bounds check.
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->tutorialPanels.size(), 3u);
  }
  bool Shown(int prompt) const { return tutorial->tutorialPanels[static_cast<size_t>(prompt)]->ActiveSelf(); }
  // Steps until `done` holds; fails the test after `limit` frames.
  void StepUntil(const std::function<bool()>& done, const char* what, int limit = 3000) {
    // `done` is asked before each step, so a condition that already holds costs no frames. The
    // ASSERT below returns only from this helper; the calling test carries on after it.
    for (int i = 0; i < limit && !done(); ++i) game->Step(1);
    ASSERT_TRUE(done()) << what;
  }
  void EnterZone(int zone) {
    // The counter goes up on entry, so being in zone 1 means it reads 2. Called from the start,
    // this also flies through zone 0 and leaves its prompt unanswered.
    StepUntil([&] { return tutorial->panelCounter == zone + 1; }, "the ship reaches the zone");
  }
  void LeaveZone() {
    // Watches the time scale, not the position. After an answer the scale is already 1, so this
    // returns at once although the ship may still be inside the zone.
    StepUntil([&] { return game->TimeScale() == 1.0f; }, "the ship leaves the zone");
  }
  void PressSpace() {
    // One frame with the key down and one with it up, so a later press counts as a new one. Both
    // frames are part of the flight.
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
    // The box spans x -6 to 6, y -1 to 2 and z 1.25 to 1.75, too wide and high for the ship to
    // pass beside it. As a trigger it reports the ship without stopping it.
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
  // The count set on entry stays after the zone is left; it is the index of the next prompt.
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
  // Two frames have run since the key went down, so the check asks for a clear upward speed and
  // not the exact take-off value.
  EXPECT_GT(body->Velocity().y, 1.0f) << "the same key makes the ship jump";
  // Entering zone 1 made the counter 2. An answer must not raise it, or the third zone would look
  // for a prompt that does not exist.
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
  // Showing the last prompt is not enough to finish the tutorial; the preference changes only with
  // the answer below.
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
  // Set before the flight, so the pose is already in place when the zone is entered. A prompt that
  // took the pull of gravity for a tilt would vanish during the five frames that follow.
  input->SetAcceleration(rest);
  JumpThroughSecondZone();
  EnterZone(2);
  game->Step(5);
  EXPECT_TRUE(Shown(2)) << "a phone at rest answered the tilt prompt";
  input->SetAcceleration(rest + Vec3(0, 0.5f, 0));  // tipped towards the player: not sideways
  game->Step(2);
  EXPECT_TRUE(Shown(2));
  // Here x is -0.25 and in the test above +0.25; both pass the 0.2 threshold, so the size of the
  // sideways part counts and not its sign.
  input->SetAcceleration(rest + Vec3(-0.25f, 0, 0));  // the left edge down
  game->Step(1);
  EXPECT_FALSE(Shown(2));
  EXPECT_EQ(Stored(), "false");
}

// All three poses have x = 0, so the -0.25 added in the test is the whole sideways tilt in each of
// them.
INSTANTIATE_TEST_SUITE_P(Poses, TutorialAtRest,
                         ::testing::Values(Vec3(0, -1, 0), Vec3(0, -0.7f, -0.7f), Vec3(0, 1, 0)));

TEST_F(Tutorial, SteeringKeysAnswerTheTiltPromptButASmallTiltDoesNot) {
  JumpThroughSecondZone();
  EnterZone(2);
  input->SetAcceleration(Vec3(0.15f, -0.1f, -0.9f));  // below the 0.2 threshold sideways
  game->Step(3);
  EXPECT_TRUE(Shown(2));
  // Takes the tilt reading away, so that the key alone can be what answers.
  input->SetAcceleration(std::nullopt);
  input->InjectKey(Key::Right, true);
  game->Step(1);
  EXPECT_FALSE(Shown(2));
  EXPECT_EQ(Stored(), "false");
}

// Where the ship is drawn: its meshes' world bounds projected through the play camera.
Rect ShipOnScreen(World& world) {
  const Camera* camera = world.FindFirstActive<Camera>();
  // The limits start inside out, so the first corner sets all four. With no meshes the width comes
  // out as -2e9, which the caller's check for more than 10 pixels catches.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (auto* mesh : world.Find("ShipCarrier")->GetComponentsInChildren<MeshRenderer>()) {
    const Bounds b = mesh->WorldBounds();
    // The three bits of `corner` pick the side on x, y and z: corner 5 is binary 101, giving +x,
    // -y, +z. All eight are needed, because under perspective any of them may be the outermost on
    // screen.
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 half = b.size * 0.5f;
      const Vec3 p =
          b.center + Vec3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y, corner & 4 ? half.z : -half.z);
      const Vec3 s = camera->WorldToScreenPoint(p);
      x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
    }
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const Rect& a, const Rect& b) {
  // Strict comparisons, so rectangles that merely share an edge do not overlap: one from x 0 to 10
  // and one starting at x 10 are apart.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(Tutorial, EachPromptCardStaysClearOfTheShip) {
  Screen::Set(1080, 1920);
  for (int zone = 0; zone < 3; ++zone) {
    EnterZone(zone);
    game->Step(2);
    const Rect ship = ShipOnScreen(*game);
    ASSERT_GT(ship.width, 10.0f) << "the ship is drawn";
    auto* card = tutorial->tutorialPanels[static_cast<size_t>(zone)]->transform().Find("Card");
    ASSERT_NE(card, nullptr);
    const Rect drawn = card->Object().GetComponent<UiRect>()->ScreenRect();
    EXPECT_FALSE(Overlap(ship, drawn)) << "prompt " << zone << " covers the ship: ship y " << ship.y << ".."
                                       << ship.y + ship.height << ", card y " << drawn.y << ".."
                                       << drawn.y + drawn.height;
    // The answer sets time back to 1, so LeaveZone returns at once here and the next EnterZone
    // flies the rest of the way. Without the jump the ship would not get across to the third zone.
    if (zone == 1) PressSpace();  // over the gap
    LeaveZone();
  }
  // The screen size is static and outlives this test's world, so it is put back for the tests that
  // follow.
  Screen::Set(540, 960);
}

// A player who answers the steer prompt holds the key a moment longer than the answer needs, to
// either side: the track ahead leaves room for that, and the ship still reaches the gate.
class TutorialSteer : public Tutorial, public ::testing::WithParamInterface<Key> {};

TEST_P(TutorialSteer, HoldingASteerKeyThroughTheAnswerKeepsTheShipOnTheTrack) {
  JumpThroughSecondZone();
  EnterZone(2);
  LogCapture log;
  input->InjectKey(GetParam(), true);
  // One frame is enough to answer, so nearly all of the hold steers the ship at normal speed.
  game->Step(30);  // 0.6 s
  input->InjectKey(GetParam(), false);
  EXPECT_FALSE(Shown(2));
  auto* gameplay = game->FindFirstActive<game::GameplayManager>();
  // Waits for the flight to end in either way; the two checks after it tell a finish from a
  // failure.
  StepUntil([&] { return gameplay->LevelOver(); }, "the flight ends");
  EXPECT_TRUE(gameplay->FinishHandled()) << "the ship left the track after a steer of 0.6 s";
  EXPECT_EQ(log.Count("Level Failed!"), 0);
}

INSTANTIATE_TEST_SUITE_P(BothWays, TutorialSteer, ::testing::Values(Key::Left, Key::Right));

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
  // Twice the tilt that answers a running game. Taking it now would set the time scale to 1 behind
  // the open pause panel.
  input->SetAcceleration(Vec3(0.5f, 0, 0));
  game->Step(5);
  EXPECT_FLOAT_EQ(game->TimeScale(), 0.0f) << "the pause panel keeps the game frozen";
  EXPECT_TRUE(Shown(2)) << "the prompt waits until the game runs again";
}

TEST_F(Tutorial, AZoneWithAnotherTagChangesNothing) {
  MakeTriggerAhead("NotAZone", "floor");
  game->Step(50);  // the ship flies through it (built like the fourth zone below, which is heard)
  // The trigger ends at z 1.75, so being past 2.5 shows that the ship went through it and the
  // unchanged counter means something.
  EXPECT_GT(game->Find("ShipCarrier")->transform().Position().z, 2.5f);
  EXPECT_EQ(tutorial->panelCounter, 0);
  EXPECT_FALSE(Shown(0));
  EXPECT_FLOAT_EQ(game->TimeScale(), 1.0f);
}

TEST_F(Tutorial, AZoneBeyondThePromptsWarnsAndChangesNothing) {
  // With three panels the valid indexes are 0 to 2, so 3 stands for a flight that has used up
  // every prompt. The next zone must warn and not index past the end.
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
    // Turns the entrance time into frames of 0.02 s. The cast cuts off fractions, which the 2
    // extra frames make up for: 0.55 s is 27.5 frames, cut to 27, so 29 are run.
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
  // Looked up again because the manager and panel found earlier belonged to the scene that has
  // since been replaced.
  game->FindFirstActive<game::GameplayManager>()->HandleLevelCleared();
  SceneObject* again = game->FindFirstActive<game::GameplayManager>()->levelClearedPopup.Get();
  comeIn(again);
  again->GetComponentsInChildren<Button>()[1]->Click();
  game->Step(1);
  EXPECT_EQ(game->scenes().ActiveSceneName(), "Tutorial") << "play again";
}

TEST_F(Tutorial, RestartFromThePausePanelReloadsTheTutorial) {
  // The scene's name is "Tutorial" before and after, so only the load count can show that a reload
  // took place.
  int loads = game->scenes().LoadCount();
  game->FindFirstActive<game::PauseMenu>()->TogglePauseMenu();
  game->FindFirstActive<game::PauseMenu>()->RestartLevel();
  game->Step(1);
  EXPECT_EQ(game->scenes().LoadCount(), loads + 1);
  EXPECT_EQ(game->scenes().ActiveSceneName(), "Tutorial");
  EXPECT_FLOAT_EQ(game->TimeScale(), 1.0f);
}

}  // namespace
