// The main menu as it ships: time set running again, the play button, the loading dots and the
// hovering galaxy, on the real "Menu" scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "menus/HoveringGalaxy.h"
#include "menus/Loading.h"
#include "menus/MenuManager.h"
#include "menus/MovingImage.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "play/PauseMenu.h"
#include "state/MusicManager.h"
#include "support/GameWorld.h"

using namespace platform;

namespace {

// Gives a test its own game world with a silent audio backend, so sounds can be counted without
// being heard. Open() already plays one frame of 0.02 s, and the frame counts in the timing tests
// below build on it: 99 more frames make 2 s.
class MainMenu : public ::testing::Test {
 protected:
  void SetUp() override { silent = game.AddPlayServices(); }
  void Open() {
    game->scenes().LoadNow("Menu");
    game->Step(1);
  }
  std::string LoadingText() { return game->FindFirstActive<game::Loading>()->ProgressText->text; }
  // Adding the comparison adds 1 for a matching voice and 0 otherwise. The total covers the voices
  // the backend lists, not just new ones, so callers compare two readings.
  int Clicks() const {
    int n = 0;
    for (const auto& v : silent->Voices()) n += v.clipName == "click";
    return n;
  }

  testsupport::GameWorld game;
  SilentAudioBackend* silent = nullptr;
};

TEST_F(MainMenu, OpeningTheMenuSetsFrozenTimeRunning) {
  game->SetTimeScale(0);
  Open();
  EXPECT_FLOAT_EQ(game->TimeScale(), 1.0f);
  // A slow but nonzero scale tells "set going when frozen" apart from "set to 1 on every load",
  // which the first half alone could not.
  game->SetTimeScale(0.15f);
  game->scenes().LoadNow("Menu");
  game->Step(1);
  EXPECT_FLOAT_EQ(game->TimeScale(), 0.15f) << "only a frozen game is set going";
}

TEST_F(MainMenu, ThePausedPlayScenesHomeButtonLeadsToAWorkingMenu) {
  game->scenes().LoadNow("Gameplay2.0");
  game->Step(1);
  game->FindFirstActive<game::PauseMenu>()->TogglePauseMenu();
  // Without a real freeze here the later check for a scale of 1 would prove nothing, so the test
  // stops if pausing failed.
  ASSERT_FLOAT_EQ(game->TimeScale(), 0.0f);
  game->Find("Canvas/PausePanel/Card/Home")->GetComponent<Button>()->Click();
  game->Step(1);
  EXPECT_EQ(game->scenes().ActiveSceneName(), "Menu");
  EXPECT_FLOAT_EQ(game->TimeScale(), 1.0f);
  EXPECT_NE(game->Find("Canvas/SafeArea/Column/PlayButton"), nullptr);
  EXPECT_NE(game->FindFirstActive<game::HoveringGalaxy>(), nullptr);
}

TEST_F(MainMenu, ThePlayButtonLeadsToLevelSelectionWithAClick) {
  Open();
  ASSERT_TRUE(game::MusicManager::Instance(*game));
  EXPECT_TRUE(game::MusicManager::Instance(*game)->bgMusicSource->IsPlaying()) << "the menu music";
  // Read before the press, so that only the voice started by this button counts in the difference.
  int before = Clicks();
  game->Find("Canvas/SafeArea/Column/PlayButton")->GetComponent<Button>()->Click();
  game->Step(1);
  EXPECT_EQ(game->scenes().ActiveSceneName(), "LevelSelection");
  EXPECT_EQ(Clicks() - before, 1) << "the click is heard across the load";
}

TEST_F(MainMenu, TheMenuBringsBackMusicThatAClearedLevelStopped) {
  Open();
  // Stopping the music directly puts the manager in the state under test without playing a level.
  game::MusicManager::Instance(*game)->StopBgMusic();
  game->scenes().LoadNow("Menu");
  game->Step(1);
  EXPECT_TRUE(game::MusicManager::Instance(*game)->bgMusicSource->IsPlaying());
}

TEST_F(MainMenu, TheLoadingDotsCountOneTwoThreeOnceASecondAndStopWhileTimeIsFrozen) {
  // The capture starts before the scene loads, because the first "Loading." is written as the menu
  // opens and belongs to the four expected lines.
  LogCapture log;
  Open();
  const char* expected[] = {"Loading.", "Loading..", "Loading...", "Loading."};
  EXPECT_EQ(LoadingText(), expected[0]) << "at once";
  for (int second = 1; second < 4; ++second) {
    // At 0.02 s a frame, 49 frames end at 0.98 s and the 50th completes the second, so the two
    // checks pin the change to a single frame.
    game->Step(49);
    EXPECT_EQ(LoadingText(), expected[second - 1]) << "just before second " << second;
    game->Step(1);
    EXPECT_EQ(LoadingText(), expected[second]) << "at second " << second;
  }
  std::vector<std::string> logged;
  for (const auto& line : log.Lines()) {
    // Searching backwards from position 0 can only match at the start of the line, which makes
    // this a prefix test.
    if (line.text.rfind("Loading", 0) == 0 && line.level == LogLevel::Info) logged.push_back(line.text);
  }
  EXPECT_EQ(logged, std::vector<std::string>(std::begin(expected), std::end(expected))) << "every change is logged";
  game->SetTimeScale(0);
  // 200 frames would be 4 s at normal speed. Four changes from "Loading." end on "Loading..", so a
  // label that kept counting could not pass by wrapping round.
  game->Step(200);
  EXPECT_EQ(LoadingText(), "Loading.");
}

// Asks for level selection from inside a frame, as a key press or a timed call would.
class LoadsLevelSelection : public Component {
 public:
  // Asks once only: the flag keeps later frames from requesting the scene again.
  void Update() override {
    if (!asked) world().scenes().LoadScene("LevelSelection");
    asked = true;
  }
  bool asked = false;
};

TEST_F(MainMenu, TheLoadingLabelIsDrawnOnlyWhileALoadIsUnderWay) {
  Open();
  auto* label = game->FindFirstActive<game::Loading>()->ProgressText.Get();
  // Text changes fall on frames 50 and 100 after opening, so frame 120 is in the middle of the
  // three-dot second.
  game->Step(120);
  EXPECT_FALSE(label->enabled()) << "nothing loads while the menu waits for the player";
  EXPECT_EQ(LoadingText(), "Loading...") << "the dots still count underneath";
  game->CreateObject("Asker")->AddComponent<LoadsLevelSelection>();
  // The request made during this frame is still pending when the frame ends, and the next step
  // carries it out. The label has to be checked between the two.
  game->Step(1);
  ASSERT_TRUE(game->scenes().LoadPending());
  EXPECT_TRUE(label->enabled()) << "the frame drawn while the load is under way shows the label";
  game->Step(1);
  EXPECT_EQ(game->scenes().ActiveSceneName(), "LevelSelection");
}

TEST_F(MainMenu, LoadingWithoutALabelWarnsAndDoesNothing) {
  game->scenes().NewEmptyScene("Bare");
  LogCapture log;
  SceneObject* o = game->CreateObject("NoLabel");
  o->AddComponent<game::Loading>();
  // 60 frames are 1.2 s, past the moment of the first dot change, so a counter running without a
  // label would have logged by now. The warning has a colon after "Loading" and does not match the
  // count of "Loading.".
  game->Step(60);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Loading: there is no text label on NoLabel"), 1);
  EXPECT_EQ(log.Count("Loading."), 0);
}

TEST_F(MainMenu, TheGalaxyTurnsTenDegreesASecondAndBreathesBetween1point95And2point05) {
  Open();
  auto* galaxy = game->FindFirstActive<game::HoveringGalaxy>();
  ASSERT_NE(galaxy, nullptr);
  EXPECT_EQ(galaxy->initialScale, Vec3(2, 2, 2));
  const Quat start = galaxy->transform().LocalRotation();
  // Both start outside the expected range, so the first sample replaces them.
  float low = 10, high = 0;
  for (int i = 0; i < 400; ++i) {  // 8 s: more than two full swings of pi seconds
    game->Step(1);
    Vec3 s = galaxy->transform().LocalScale();
    EXPECT_FLOAT_EQ(s.x, s.y);
    EXPECT_FLOAT_EQ(s.x, s.z);
    low = std::min(low, s.x);
    high = std::max(high, s.x);
  }
  EXPECT_NEAR(low, 1.95f, 1e-3f);
  EXPECT_NEAR(high, 2.05f, 1e-3f);
  // The looser checks above show that both ends are reached; these tighter ones show that the
  // scale does not overshoot them.
  EXPECT_GE(low, 1.95f - 1e-5f);
  EXPECT_LE(high, 2.05f + 1e-5f);
  // 400 frames of 0.02 s at 10 degrees a second: 80 degrees about its own z axis.
  const Quat turned = glm::inverse(start) * galaxy->transform().LocalRotation();
  EXPECT_NEAR(glm::degrees(glm::angle(turned)), 80.0f, 0.05f);
  // The absolute value accepts either direction of turn, as only the axis matters here.
  EXPECT_NEAR(std::abs(glm::axis(turned).z), 1.0f, 1e-4f);
}

TEST_F(MainMenu, TheCardStartsToSlideAfterTwoSecondsAndArrivesFiveSecondsLater) {
  Open();
  SceneObject* card = game->Find("Canvas/SafeArea/Column/SlidingCard");
  ASSERT_NE(card, nullptr);
  ASSERT_NE(card->GetComponent<game::MovingImage>(), nullptr);
  auto* rect = card->GetComponent<UiRect>();
  const Vec2 start = rect->AnchoredPosition();
  EXPECT_GT(start.x, 228) << "it waits beyond the right edge";
  game->Step(99);  // 2 s after the scene started
  EXPECT_EQ(rect->AnchoredPosition(), start) << "still waiting";
  // The slide begins at 2 s, and three more frames leave a visible distance to measure.
  game->Step(3);
  EXPECT_LT(rect->AnchoredPosition().x, start.x) << "on its way";
  game->Step(250);  // 5 s of sliding
  EXPECT_NEAR(rect->AnchoredPosition().x, -228, 1e-3f);
  EXPECT_NEAR(rect->AnchoredPosition().y, 0, 1e-3f);
  game->Step(100);
  EXPECT_NEAR(rect->AnchoredPosition().x, -228, 1e-3f) << "it slides once";
}

}  // namespace
