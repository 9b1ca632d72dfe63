// The galaxy panel of the shipped level selection scene: paging with the cross-fade, the end
// buttons' looks, a carousel without records, and the way back to the ship panel.
#include <gtest/gtest.h>

#include "menus/LevelSelectionTestWorld.h"
#include "platform/ui/UiImage.h"
#include "state/PrefKeys.h"

namespace {

using menutest::LevelSelectionWorld;

// Drives the carousel through its real buttons and reads the results from the picture's alpha, the
// sprites, the name text and the galaxy index. SetUp only stores the flag that makes the scene
// open on the galaxy panel; each test then loads the scene itself. Tests that alter the carousel's
// fields use Load and step the first frame afterwards, so the change is in place before the
// carousel starts.
class GalaxyPanel : public LevelSelectionWorld {
 protected:
  // Straight onto the galaxy panel, as from the play scene's pause panel.
  void SetUp() override {
    LevelSelectionWorld::SetUp();
    platform::Prefs(*game).SetInt(game::keys::kCameFromGameplay, 1);
  }
  float Alpha() { return carousel->galaxyImage->color.a; }
  std::string Look(platform::Button& b) { return b.object().GetComponent<platform::UiImage>()->sprite->name; }
  platform::Button& Previous() { return *carousel->previousButton; }
  platform::Button& Next() { return *carousel->nextButton; }
  std::string Name() { return carousel->galaxyNameText->text; }
};

TEST_F(GalaxyPanel, EndButtonsAreGreyedWithTheirDisabledLooks) {
  Open();
  EXPECT_EQ(carousel->galaxyImage->sprite->name, "sprites/galaxy0.png");
  EXPECT_EQ(Name(), "Azure Drift");
  EXPECT_FALSE(Previous().interactable);
  EXPECT_EQ(Look(Previous()), "arrowLeftOutline");
  EXPECT_TRUE(Next().interactable);
  EXPECT_EQ(Look(Next()), "arrowRight");
  Next().Click();
  // The wait must outlast both fades, because a click during a switch is ignored and the index
  // changes only between them.
  Seconds(1.2);
  EXPECT_EQ(carousel->currentGalaxyIndex, 1);
  EXPECT_TRUE(Previous().interactable && Next().interactable);
  EXPECT_EQ(Look(Previous()), "arrowLeft");
  Next().Click();
  Seconds(1.2);
  EXPECT_EQ(carousel->currentGalaxyIndex, 2);
  EXPECT_EQ(Name(), "Void Crown");
  EXPECT_EQ(carousel->galaxyImage->sprite->name, "sprites/galaxy2.png");
  EXPECT_FALSE(Next().interactable);
  EXPECT_EQ(Look(Next()), "arrowRightOutline");
}

TEST_F(GalaxyPanel, FadesOutChangesWhileInvisibleFadesInAndTakesOneSwitchAtATime) {
  Open();
  Next().Click();
  EXPECT_TRUE(carousel->isTransitioning);
  EXPECT_FALSE(Previous().interactable || Next().interactable) << "both locked during the switch";
  Frames(1);
  Next().Click();  // ignored: a switch runs
  // The checks fit fades of about half a second each. Some 0.24 s in, alpha is near 1 - 0.24 / 0.5
  // = 0.52; at about 0.5 s the galaxy changes near alpha 0, and 0.2 s later the picture is almost
  // half way up again.
  Seconds(0.22);
  EXPECT_NEAR(Alpha(), 0.5f, 0.05f);
  EXPECT_EQ(carousel->currentGalaxyIndex, 0) << "the old galaxy until the picture has faded out";
  Seconds(0.28);
  EXPECT_EQ(carousel->currentGalaxyIndex, 1) << "changed between the fades";
  EXPECT_EQ(Name(), "Ember Reach");
  EXPECT_LT(Alpha(), 0.15f);
  Seconds(0.2);
  EXPECT_NEAR(Alpha(), 0.5f, 0.08f) << "half way up";
  Seconds(0.4);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f) << "the fade ends exactly at full";
  EXPECT_FALSE(carousel->isTransitioning);
  EXPECT_EQ(carousel->currentGalaxyIndex, 1) << "one switch for two presses";
}

TEST_F(GalaxyPanel, WithNoFadeTheGalaxyChangesAtOnceAndThePictureKeepsItsAlpha) {
  Load();
  carousel->fadeDuration = 0;
  Frames(1);
  // A value that is neither 0 nor 1 shows up any write to alpha, since a fade would leave it at
  // one of its ends.
  carousel->galaxyImage->color.a = 0.8f;
  Next().Click();
  EXPECT_EQ(carousel->currentGalaxyIndex, 1);
  EXPECT_FALSE(carousel->isTransitioning);
  EXPECT_FLOAT_EQ(Alpha(), 0.8f);
}

TEST_F(GalaxyPanel, OneRecordGreysBothAndNoneWarnsAndBindsNothing) {
  Load();
  // With one record, index 0 is both the first and the last, so both ends apply at once.
  carousel->galaxyData.resize(1);
  Frames(1);
  EXPECT_FALSE(Previous().interactable || Next().interactable);
  EXPECT_EQ(Look(Previous()), "arrowLeftOutline");
  EXPECT_EQ(Look(Next()), "arrowRightOutline");

  // Opening the scene sets this flag back to 0, so it has to be stored again before the second
  // load.
  platform::Prefs(*game).SetInt(game::keys::kCameFromGameplay, 1);
  game->scenes().LoadNow("LevelSelection");
  // The reload replaces the scene's objects, so the pointer must be fetched anew before the
  // helpers use it.
  carousel = game->FindFirstActive<game::GalaxyCarouselController>();
  carousel->galaxyData.clear();
  platform::LogCapture log;
  Frames(1);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "No galaxy data assigned!"), 1);
  EXPECT_FALSE(Previous().interactable || Next().interactable);
  // A greyed button would ignore the click anyway. Enabling it first makes the click prove that no
  // handler is bound.
  Next().interactable = true;
  Next().Click();
  EXPECT_FALSE(carousel->isTransitioning) << "the buttons got no handlers";
}

TEST_F(GalaxyPanel, BackShowsTheShipPanelAndAnchorAndKeepsTheGalaxy) {
  Open();
  Next().Click();
  Seconds(1.2);
  Click("Canvas/GalaxyPanel/Back");
  EXPECT_TRUE(Shown("Canvas/ShipPanel") && Shown("ShipAnchor"));
  EXPECT_FALSE(Shown("Canvas/GalaxyPanel") || Shown("Canvas/LevelPanel"));
  EXPECT_EQ(carousel->currentGalaxyIndex, 1);
}

}  // namespace
