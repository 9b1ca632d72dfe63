// The play screen's signs on the shipped scene: the galaxy's name and the level's progress bar,
// and result panels that come in after the moment that earned them, on real time.
#include <gtest/gtest.h>

#include "platform/audio/AudioService.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "play/GameplayManager.h"
#include "play/PanelEntrance.h"
#include "play/PlayHud.h"
#include "play/PlayerMovement.h"
#include "state/PrefKeys.h"
#include "support/GameWorld.h"

using namespace platform;

namespace {

// Checks what the player sees on the shipped play scene: the galaxy's name, the progress bar and
// the fading in of the result panels. Start loads a level and keeps its hud, while LookOf boils a
// panel down to its faintest and strongest graphic and whether a button answers. The panel tests
// step a counted number of frames and compare such looks before, during and after the entrance.
class PlayHudScene : public ::testing::Test {
 protected:
  void SetUp() override {
    game->AddService(std::make_unique<Input>());
    game->AddService(std::make_unique<PhysicsWorld>());
    game->AddService(std::make_unique<AudioService>(std::make_unique<SilentAudioBackend>()));
  }
  // The hud belongs to the scene just loaded, so a pointer kept from an earlier Start must not be
  // used.
  void Start(int galaxy, int level) {
    platform::Prefs(*game).SetInt(game::keys::kSelectedGalaxyIndex, galaxy);
    platform::Prefs(*game).SetInt(game::keys::kSelectedLevelIndex, level);
    game->scenes().LoadNow("Gameplay2.0");
    game->Step(1);
    hud = game->FindFirstActive<game::PlayHud>();
  }
  SceneObject* Object(const std::string& name) {
    for (SceneObject* o : game->AllObjects()) {
      if (o->name == name) return o;
    }
    return nullptr;
  }
  // The most and least visible any graphic of the panel is, and whether any button answers.
  struct Look {
    // The two start at opposite ends so that the first graphic sets both. A panel without graphics
    // would keep least at 1 and most at 0.
    float least = 1, most = 0;
    bool buttonsAnswer = false;
  };
  // A most of 0 proves that every graphic is hidden, and a least of 1 that every graphic is fully
  // in. Inactive children are included, and one answering button is enough.
  Look LookOf(SceneObject* panel) {
    Look look;
    for (auto* g : panel->GetComponentsInChildren<UiGraphic>(true)) {
      look.least = std::min(look.least, g->FadeAlpha());
      look.most = std::max(look.most, g->FadeAlpha());
    }
    for (auto* b : panel->GetComponentsInChildren<Button>(true)) look.buttonsAnswer |= b->IsInteractable();
    return look;
  }

  testsupport::GameWorld game;
  game::PlayHud* hud = nullptr;
};

TEST_F(PlayHudScene, NamesTheGalaxyAndFillsTheBarOnTheWayToTheFinish) {
  const char* names[] = {"Azure Drift", "Ember Reach", "Void Crown"};
  // The last round leaves galaxy 2, level 2 loaded, and the rest of the test plays on that level.
  for (int g = 0; g < 3; ++g) {
    Start(g, 2);
    EXPECT_EQ(Object("GalaxyName")->GetComponent<Text>()->text, names[g]);
    EXPECT_EQ(Object("LevelLabel")->GetComponent<Text>()->text, "Level 3") << "the level label is unchanged";
  }
  ASSERT_NE(hud, nullptr);
  EXPECT_TRUE(Object("Progress")->ActiveSelf());
  EXPECT_LT(hud->Progress(), 0.02f);
  UiRect* fill = Object("Fill")->GetComponent<UiRect>();
  // Width of the fill when the bar is full; at a progress of 0.1 it should be 60, give or take
  // half a unit.
  float full = 600;
  game->Step(100);
  float early = hud->Progress();
  EXPECT_GT(early, 0.02f);
  EXPECT_NEAR(fill->SizeDelta().x, full * early, 0.5f);
  // Carried to the finish line: the bar is full, and stays so.
  Transform* line = Object("G2L2")->transform().Find("Finish");
  ASSERT_NE(line, nullptr);
  Object("ShipCarrier")->transform().SetPosition(line->Position() + Vec3(0, 0.05f, 0));
  game->Step(2);
  EXPECT_FLOAT_EQ(hud->Progress(), 1.0f);
  EXPECT_NEAR(fill->SizeDelta().x, full, 0.5f);
}

// A galaxy's levels run from 0 to 9, so index 12 matches none and there is no finish to measure
// against.
TEST_F(PlayHudScene, HidesTheBarWhenNoLevelIsShown) {
  Start(0, 12);
  game->Step(2);
  EXPECT_FALSE(Object("Progress")->ActiveSelf());
}

// Being active and being visible are separate here: the panel is active as soon as the level is
// cleared, but its graphics stay at alpha 0 until the hold is over.
TEST_F(PlayHudScene, TheClearedPanelComesInAfterTheCelebration) {
  Start(0, 1);
  auto* manager = game->FindFirstActive<game::GameplayManager>();
  manager->HandleLevelCleared();
  SceneObject* panel = Object("LevelClearedPanel");
  ASSERT_TRUE(panel->ActiveSelf()) << "shown at the moment the rules say";
  auto* entrance = panel->GetComponent<game::PanelEntrance>();
  game->Step(1);
  EXPECT_EQ(LookOf(panel).most, 0.0f) << "unseen while the finish bursts";
  EXPECT_FALSE(LookOf(panel).buttonsAnswer);
  // Frames of 0.02 s: in after its hold and its short entrance.
  game->Step(static_cast<int>((entrance->hold + entrance->duration / 2) / 0.02f));
  Look half = LookOf(panel);
  EXPECT_GT(half.most, 0.2f);
  EXPECT_LT(half.most, 1.0f);
  // Half the entrance is still to come. Stepping a whole duration covers it with room to spare,
  // and the extra frame makes up for the cast rounding down.
  game->Step(static_cast<int>(entrance->duration / 0.02f) + 1);
  EXPECT_TRUE(entrance->Arrived());
  EXPECT_EQ(LookOf(panel).least, 1.0f);
  EXPECT_TRUE(LookOf(panel).buttonsAnswer);
}

// The first of the 26 frames fails the level and the other 25 make up the half second before the
// panel appears.
TEST_F(PlayHudScene, TheFailedPanelComesInWhileTimeIsFrozen) {
  Start(0, 0);
  Object("ShipCarrier")->transform().SetPosition(Vec3(0, -10.5f, 5));
  game->Step(26);
  SceneObject* panel = Object("LevelFailedPanel");
  ASSERT_TRUE(panel->ActiveSelf());
  ASSERT_EQ(game->TimeScale(), 0.0f);
  EXPECT_FALSE(LookOf(panel).buttonsAnswer);
  // These 40 frames are 0.8 s of real time but no game time, so an entrance running on scaled time
  // would never arrive.
  game->Step(40);
  EXPECT_TRUE(panel->GetComponent<game::PanelEntrance>()->Arrived());
  EXPECT_EQ(LookOf(panel).least, 1.0f);
  EXPECT_TRUE(LookOf(panel).buttonsAnswer) << "Retry answers although the game is frozen";
}

}  // namespace
