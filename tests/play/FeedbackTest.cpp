// What the player hears and sees answer their actions, on the shipped scenes: a click on every
// button, a sound when the ship lands, a shake and flash on a crash, the share of the track on
// the failure panel, and a count of 3, 2, 1 before play goes on after a pause.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/audio/SilentAudioBackend.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "play/ChaseCamera.h"
#include "play/CrashFeedback.h"
#include "play/GameplayManager.h"
#include "play/PauseMenu.h"
#include "play/PlayHud.h"
#include "play/PlayerMovement.h"
#include "state/PrefKeys.h"
#include "support/GameWorld.h"

using namespace platform;

namespace {

// Drives the shipped scenes step by step and checks the answers a player gets: sounds, shake,
// flash, failure text and the resume count. Play stores the chosen galaxy and level, loads the
// play scene and renews the pointers into it, so it has to run before a test uses Press or
// carrier. Sounds are read from the silent audio backend, whose voices Heard counts by clip name.
// Step counts stand for real time at 0.02 seconds a step, which runs on while the time scale is 0.
class Feedback : public ::testing::Test {
 protected:
  void SetUp() override {
    silent = game.AddPlayServices();
    game->AddService(std::make_unique<StringTable>(std::string(QUORVEL_SOURCE_ASSETS) + "/strings"));
  }
  // Both preferences are written before the load, because the scene picks its level from them as
  // it starts. A further call builds new scene objects, so pointers into the earlier scene must be
  // fetched again.
  void Play(int galaxy = 0, int level = 0) {
    Prefs(*game).SetInt(game::keys::kSelectedGalaxyIndex, galaxy);
    Prefs(*game).SetInt(game::keys::kSelectedLevelIndex, level);
    game->scenes().LoadNow("Gameplay2.0");
    game->Step(1);
    input = game->GetService<Input>();
    carrier = game->Find("ShipCarrier");
  }
  // Counts over the backend's whole list of voices, so a test that wants the sounds of one action
  // subtracts a count taken before it.
  int Heard(const std::string& clip) const {
    int n = 0;
    for (const auto& v : silent->Voices()) n += v.clipName == clip;
    return n;
  }
  // Takes two steps, one with the key down and one after its release, so that the next call is a
  // new press. Tests that count frames have to include both.
  void Press(Key key) {
    input->InjectKey(key, true);
    game->Step(1);
    input->InjectKey(key, false);
    game->Step(1);
  }

  testsupport::GameWorld game;
  SilentAudioBackend* silent = nullptr;
  Input* input = nullptr;
  SceneObject* carrier = nullptr;
};

TEST_F(Feedback, EveryButtonOfEveryScreenClicksOnceOrAsItsOwnOperationDoes) {
  for (const char* scene : {"Menu", "LevelSelection", "Gameplay2.0", "Tutorial"}) {
    game->scenes().LoadNow(scene);
    game->Step(1);
    const size_t count = game->FindAll<Button>().size();
    ASSERT_GT(count, 0u) << scene;
    // A click can leave the scene or change its state, so each round loads the scene afresh and
    // finds its button again by index; a pointer from the round before would belong to a scene
    // that is gone.
    for (size_t i = 0; i < count; ++i) {
      game.UseEdition("current");  // the main menu's Classic button switches to the other list
      game->scenes().LoadNow(scene);
      game->Step(1);
      Button* button = game->FindAll<Button>().at(i);
      if (!button->IsInteractable()) continue;  // a greyed arrow: nothing happens, nothing is heard
      const std::string name = button->object().name;
      const int before = Heard("click");
      button->Click();
      const int clicks = Heard("click") - before;
      EXPECT_GE(clicks, 1) << scene << ": button " << name << " is silent";
      // Restart from the paused panel clicks twice by its own rule; nothing else doubles up.
      EXPECT_LE(clicks, 2) << scene << ": button " << name;
      // A scene change asked for by the click takes place during a step, so it is let through
      // here, before the next round loads its own scene.
      game->Step(1);
    }
  }
}

TEST_F(Feedback, TheShipSoundsWhenItLandsAfterAJumpAndNotBefore) {
  Play();
  game->Step(30);
  EXPECT_EQ(Heard("land"), 0) << "flying along the floor is no landing";
  Press(Key::Space);
  ASSERT_EQ(Heard("jump"), 1);
  EXPECT_EQ(Heard("land"), 0) << "still in the air";
  auto* movement = carrier->GetComponent<game::PlayerMovement>();
  // Ends on the very step the sound is heard, so the grounded check below sees that same frame.
  // The limit of 150 steps, 3 seconds, ends the wait if no sound comes.
  for (int i = 0; i < 150 && Heard("land") == 0; ++i) game->Step(1);
  EXPECT_EQ(Heard("land"), 1);
  EXPECT_TRUE(movement->grounded) << "heard as the ship touches the floor";
  game->Step(20);
  EXPECT_EQ(Heard("land"), 1) << "once per landing";
}

TEST_F(Feedback, ACrashShakesTheCameraAndFlashesThenBothSettle) {
  Play();
  game->Step(10);
  auto* camera = game->FindFirstActive<game::ChaseCamera>();
  auto* feedback = game->FindFirstActive<game::CrashFeedback>();
  ASSERT_TRUE(feedback && feedback->flash);
  SceneObject* flash = &feedback->flash->object();
  EXPECT_FALSE(flash->ActiveSelf());
  game->FindFirstActive<game::GameplayManager>()->HandleLevelFailed();
  game->Step(1);
  const Vec3 still = camera->transform().Position();
  float furthest = 0, brightest = 0;
  for (int i = 0; i < 15; ++i) {
    game->Step(1);
    // The 15 steps last 0.3 seconds, inside the half second before time freezes. A camera still
    // flying on at the ship's 3 units a second would move 0.9 in that time and break the upper
    // limit of 0.5.
    furthest = std::max(furthest, glm::length(camera->transform().Position() - still));
    if (flash->ActiveSelf()) brightest = std::max(brightest, flash->GetComponent<UiImage>()->color.a);
  }
  EXPECT_GT(furthest, 0.02f) << "the camera shakes";
  EXPECT_LT(furthest, 0.5f) << "a short shake, not a jump of the view";
  EXPECT_GT(brightest, 0.2f) << "the screen flashes";
  game->Step(40);  // past the shake and the flash, in real time, though time is frozen by now
  // Makes sure time really is frozen, so that the shake and the flash can only have ended on real
  // time.
  ASSERT_FLOAT_EQ(game->TimeScale(), 0.0f);
  EXPECT_FALSE(flash->ActiveSelf());
  EXPECT_FALSE(camera->Shaking());
  const Vec3 settled = camera->transform().Position();
  game->Step(5);
  EXPECT_EQ(camera->transform().Position(), settled) << "the view rests again";
}

TEST_F(Feedback, TheFailurePanelSaysHowMuchOfTheTrackWasFlownInThePlayersLanguage) {
  struct Case {
    float share;
    const char* language;
    const char* expected;
  } cases[] = {
      {0.72f, "en", "72 % of the track"},
      {0.72f, "de", "72 % der Strecke"},
      {0.995f, "es", "99 % del recorrido"},  // not yet all of it
      {0.0f, "pt-BR", "0 % da pista"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Strings(*game)->SetLanguage(c.language));
    Play(0, 3);
    auto* finish = game->Find("G0L3")->transform().Find("Finish");
    ASSERT_NE(finish, nullptr);
    const float start = carrier->transform().Position().z, end = finish->Position().z;
    Vec3 at = carrier->transform().Position();
    // The share is a fraction of the way from start to finish: with a start at 0 and a finish at
    // 100, 0.72 would put the ship at 72. It spends one step there at its normal height before it
    // is dropped.
    carrier->transform().SetPosition(Vec3(at.x, at.y, start + c.share * (end - start)));
    game->Step(1);
    // The z is set again because the ship may have flown on during the step between; only the
    // height is meant to differ.
    carrier->transform().SetPosition(Vec3(at.x, -12, start + c.share * (end - start)));  // off the track
    // The panel is found by path only once it is shown, half a second after the failure; 60 steps
    // leave more than twice that.
    for (int i = 0; i < 60 && !game->Find("Canvas/LevelFailedPanel"); ++i) game->Step(1);
    ASSERT_NE(game->Find("Canvas/LevelFailedPanel"), nullptr) << c.language;
    EXPECT_EQ(game->Find("Canvas/LevelFailedPanel/Card/Share")->GetComponent<Text>()->text, c.expected);
  }
}

TEST_F(Feedback, ResumingCountsThreeTwoOneWhileTheShipStaysFrozenAndDeaf) {
  Play();
  game->Step(10);
  Press(Key::Escape);
  auto* pause = game->FindFirstActive<game::PauseMenu>();
  ASSERT_TRUE(pause->isPaused);
  Press(Key::Escape);
  auto* body = carrier->GetComponent<RigidBody>();
  const Vec3 at = carrier->transform().Position();
  // A jump taken in while frozen would not move the ship yet but would show in its vertical speed,
  // so the speed is compared as well as the position.
  const float rising = body->Velocity().y;
  const int jumps = Heard("jump");
  std::string seen;
  // The whole count is 3 x 0.6 seconds, or 90 steps, and the Press that resumed has used two of
  // them. The 88 left keep every check inside the count.
  for (int frame = 0; frame < 88; ++frame) {
    ASSERT_TRUE(pause->CountingDown()) << "frame " << frame;
    EXPECT_FLOAT_EQ(game->TimeScale(), 0.0f);
    if (frame == 20) input->InjectKey(Key::Space, true);
    if (frame == 21) input->InjectKey(Key::Space, false);
    if (frame == 30) input->InjectKey(Key::Left, true);
    game->Step(1);
    auto* count = game->Find("Canvas/ResumeCountdown");
    ASSERT_NE(count, nullptr);
    const std::string shown = count->GetComponent<Text>()->text;
    // Adds the text only when it differs from the last one noted, so thirty frames of 3 leave a
    // single 3 and the whole count reads 321.
    if (seen.empty() || seen.back() != shown[0]) seen += shown;
  }
  EXPECT_EQ(seen, "321");
  EXPECT_EQ(Heard("jump"), jumps) << "no jump during the count";
  EXPECT_FLOAT_EQ(body->Velocity().y, rising) << "no jump speed waiting for the count to end";
  EXPECT_EQ(carrier->transform().Position(), at) << "no steering during the count";
  game->Step(3);
  EXPECT_FALSE(pause->CountingDown());
  EXPECT_EQ(game->Find("Canvas/ResumeCountdown"), nullptr) << "the count is gone";
  EXPECT_FLOAT_EQ(game->TimeScale(), 1.0f);
  game->Step(5);
  EXPECT_LT(carrier->transform().Position().x, at.x) << "the held key steers once the count is over";
  input->InjectKey(Key::Left, false);
}

TEST_F(Feedback, PausingDuringTheCountStopsItAndTheNextResumeCountsAfresh) {
  Play();
  Press(Key::Escape);
  Press(Key::Escape);
  // With the two steps of the resuming Press this is 0.84 seconds into the count, past the 3 and
  // into the 2.
  game->Step(40);
  Press(Key::Escape);
  auto* pause = game->FindFirstActive<game::PauseMenu>();
  EXPECT_TRUE(pause->isPaused);
  EXPECT_FALSE(pause->CountingDown());
  // Two seconds, longer than a whole count of 1.8, so a count still running unseen would have set
  // the time scale back to 1.
  game->Step(100);
  EXPECT_FLOAT_EQ(game->TimeScale(), 0.0f) << "the stopped count does not set the game going";
  Press(Key::Escape);
  // A count that went on from where it was stopped would show 2 here.
  EXPECT_EQ(game->Find("Canvas/ResumeCountdown")->GetComponent<Text>()->text, "3");
}

}  // namespace
