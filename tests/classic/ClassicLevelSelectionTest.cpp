// The classic level selection as shipped (scenes/classic/Levelselection.json): the galaxy shown at
// start, paging, the level looks as stored, open levels starting play, and locked levels opened by a
// rewarded video from our ad network, watched to its end.
#include <gtest/gtest.h>

#include "ClassicWorld.h"
#include "platform/ui/UiImage.h"

namespace game {
namespace {

using Dict = CommonFunctions;

// Drives the shipped scene through its buttons and reads the result from the controller's objects.
// Galaxies and levels count from zero here and in the storage keys, while the labels count from
// one. Stored values and the platform have to be set before Enter(), which starts the ads and
// passes through the menu.
class ClassicLevels : public classictest::ClassicWorld {
 protected:
  // The way a player comes here: through the classic menu, which loads the dictionary.
  void Enter() {
    StartAds();
    Load("Menu");
    Seconds(0.3);
    World().scenes().LoadScene("Levelselection");
    UntilLoaded();
    World().Step(1);
  }
  LevelSelection* Controller() { return World().FindFirstActive<LevelSelection>(); }
  float PictureAlpha(int g) {
    return Controller()->galaxies.at(static_cast<size_t>(g))->GetComponent<platform::UiImage>()->FadeAlpha();
  }
  platform::Color Marker(int g) {
    return Controller()->galaxiesPage.at(static_cast<size_t>(g))->GetComponent<platform::UiImage>()->color;
  }
  std::string Label() { return Find("Canvas/GalaxyPanel/GalaxyName")->GetComponent<platform::Text>()->text; }
  // "open", "locked", or "both"/"neither" for a broken look.
  std::string Look(int level) {
    // The two child objects are read separately because the scene could show both or neither. Open
    // and locked together fail the first two tests and give "both"; with neither active the result
    // is "neither".
    platform::SceneObject* b = Controller()->levels.at(static_cast<size_t>(level)).Get();
    bool open = b->transform().Find("unlock")->Object().ActiveSelf();
    bool locked = b->transform().Find("lock")->Object().ActiveSelf();
    return open && !locked ? "open" : locked && !open ? "locked" : open ? "both" : "neither";
  }
  bool Shown(const char* path) { return Find(path) != nullptr; }
  void OpenGalaxy(int g) {
    // Pages forward from the galaxy on view, so g is the galaxy reached only when the first one is
    // showing, as it is on a fresh visit.
    for (int i = 0; i < g; ++i) Click("Canvas/GalaxyPanel/BtnNextGalaxy");
    Click("Canvas/GalaxyPanel/BtnSelect");
  }
  void PressLevel(int level) { Click("Canvas/LevelPanel/Level" + std::to_string(level)); }
  // Presses watch, sits through the whole video and closes it.
  void WatchVideo() {
    Click("Canvas/AdMessage/Card/BtnWatch");
    // Long enough for the test network's video to run out, after which it offers its close button.
    Seconds(2.2);
    std::optional<platform::Rect> close = network->CloseButton();
    // A failed ASSERT leaves only this helper, not the calling test, whose own checks then fail as
    // well.
    ASSERT_TRUE(close.has_value());
    // Taps the middle of the button, half its width and height from its corner.
    network->TapAt({close->x + close->width / 2, close->y + close->height / 2});
    Seconds(0.1);
  }
};

TEST_F(ClassicLevels, AFirstVisitShowsGalaxyOneAndOnlyItsFirstLevelOpen) {
  Enter();
  EXPECT_EQ(Label(), "Galaxy 1");
  EXPECT_FALSE(Find("Canvas/GalaxyPanel/BtnPrevGalaxy")->GetComponent<platform::Button>()->interactable);
  // The default of -1 tells a stored 0 from no entry at all.
  EXPECT_EQ(Prefs().GetInt("SelectedGalaxy", -1), 0);
  Click("Canvas/GalaxyPanel/BtnSelect");
  EXPECT_FALSE(Shown("Canvas/GalaxyPanel"));
  EXPECT_EQ(Find("Canvas/LevelPanel/GalaxyName")->GetComponent<platform::Text>()->text, "Galaxy 1");
  EXPECT_EQ(Look(0), "open");
  for (int l = 1; l < 10; ++l) EXPECT_EQ(Look(l), "locked") << l;
}

TEST_F(ClassicLevels, AStoredGalaxyIsTheOnlyOpaquePictureWithItsMarkerWhite) {
  Prefs().SetInt("SelectedGalaxy", 3);
  Enter();
  // Index 3 is the fourth galaxy, hence the label "Galaxy 4" below; the other four pictures must
  // be fully transparent.
  for (int g = 0; g < 5; ++g) EXPECT_FLOAT_EQ(PictureAlpha(g), g == 3 ? 1.0f : 0.0f) << g;
  EXPECT_EQ(Label(), "Galaxy 4");
  for (int g = 0; g < 3; ++g) EXPECT_EQ(Marker(g), Controller()->colorGrey) << g;
  EXPECT_EQ(Marker(3), Controller()->colorWhite);
}

TEST_F(ClassicLevels, PagingFadesAndStoresTheGalaxyAndStopsAtTheEnds) {
  Enter();
  platform::LogCapture log;
  Click("Canvas/GalaxyPanel/BtnNextGalaxy");
  // Each call of the next handler writes this line once, which lets the test count calls,
  // including one that changes nothing.
  EXPECT_EQ(log.Count("909"), 1);
  EXPECT_EQ(Prefs().GetInt("SelectedGalaxy"), 1);
  EXPECT_EQ(Label(), "Galaxy 2");
  // Outlasts the cross-fade, so both pictures have reached their final alpha.
  Seconds(1.1);
  EXPECT_FLOAT_EQ(PictureAlpha(0), 0);
  EXPECT_FLOAT_EQ(PictureAlpha(1), 1);
  // From index 1, three presses lead to index 4, the last galaxy.
  for (int i = 0; i < 3; ++i) Click("Canvas/GalaxyPanel/BtnNextGalaxy");
  EXPECT_EQ(Label(), "Galaxy 5");
  EXPECT_FALSE(Find("Canvas/GalaxyPanel/BtnNextGalaxy")->GetComponent<platform::Button>()->interactable);
  Controller()->ButtonClick_NextGalaxy();  // at the last galaxy: only the log line
  EXPECT_EQ(Controller()->indexGalaxy, 4);
  // One press, then three, then the direct call make five, though the index moved only four times.
  EXPECT_EQ(log.Count("909"), 5);
  Controller()->ButtonClick_PreviousGalaxy();
  EXPECT_EQ(Label(), "Galaxy 4");
  EXPECT_EQ(Prefs().GetInt("SelectedGalaxy"), 3);
}

TEST_F(ClassicLevels, LocksShowAsStoredAndAnOddEntryLooksOpenButOffersTheVideo) {
  Prefs().SetString("galaxy2level4locked", "no");
  Prefs().SetString("galaxy2level6locked", "");
  Prefs().SetString("galaxy3locked", "no");
  Enter();
  // The object names count from zero like the keys: Galaxy3 answers to galaxy3locked, although its
  // label reads "Galaxy 4".
  EXPECT_FALSE(Find("Canvas/GalaxyPanel/Galaxy3")->transform().Find("glock")->Object().ActiveSelf());
  EXPECT_TRUE(Find("Canvas/GalaxyPanel/Galaxy4")->transform().Find("glock")->Object().ActiveSelf());
  OpenGalaxy(2);
  EXPECT_EQ(LevelSelection::selectGalaxy, 2);
  EXPECT_EQ(Look(4), "open");
  EXPECT_EQ(Look(5), "locked");
  EXPECT_EQ(Look(6), "open");
  PressLevel(6);
  EXPECT_TRUE(Shown("Canvas/AdMessage"));
  EXPECT_FALSE(Shown("Canvas/LevelPanel"));
}

TEST_F(ClassicLevels, AnOpenLevelLoadsThePlaySceneWithTheChoiceInClassWideFields) {
  Enter();
  OpenGalaxy(4);  // the fifth galaxy is never barred
  platform::LogCapture log;
  // Called directly right after the capture begins, so the first captured line is the handler's
  // own.
  Controller()->ButtonClick_Level(0);
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_EQ(log.Lines()[0].text, "0");
  EXPECT_EQ(LevelSelection::selectGalaxy, 4);
  EXPECT_EQ(LevelSelection::selectlevel, 0);
  EXPECT_TRUE(Shown("Canvas/Loading"));
  // Only the request is checked. The load waits for a later step, so the selection scene and its
  // overlay can still be looked at here.
  EXPECT_TRUE(World().scenes().LoadPending());
}

TEST_F(ClassicLevels, ALockedLevelIsOpenedByAVideoWatchedToItsEnd) {
  platform::DeviceInfo::SetPlatform(platform::RuntimePlatform::Android);
  Enter();
  OpenGalaxy(0);
  PressLevel(5);
  EXPECT_EQ(LevelSelection::selectlevel, 5) << "set before the video";
  ASSERT_TRUE(Shown("Canvas/AdMessage"));
  Click("Canvas/AdMessage/Card/BtnWatch");
  ASSERT_EQ(network->FullScreenFormat(), platform::AdFormat::RewardedVideo);
  EXPECT_TRUE(Shown("Canvas/AdMessage")) << "the message stays until the reward";
  // The video is left unclosed on purpose: the reward comes when it has been watched to its end,
  // not when its close button is tapped.
  Seconds(2.2);
  // The opened lock must be in the dictionary the running game reads and in the stored
  // preferences, or it would be lost at the next start.
  EXPECT_EQ(Dict::getGameDictionaryData("galaxy0level5locked"), "no");
  EXPECT_EQ(Prefs().GetString("galaxy0level5locked"), "no");
  EXPECT_FALSE(Shown("Canvas/AdMessage"));
  EXPECT_TRUE(Shown("Canvas/LevelPanel"));
  EXPECT_EQ(Look(5), "open");
  for (int l = 1; l < 5; ++l) EXPECT_EQ(Look(l), "locked") << l;
  EXPECT_EQ(Prefs().GetString("galaxy1locked"), "yes");
}

TEST_F(ClassicLevels, OpeningTheLastLockedLevelOpensTheNextGalaxyButNotAfterTheLast) {
  platform::DeviceInfo::SetPlatform(platform::RuntimePlatform::Android);
  // Opens levels 1 to 8 of galaxies 1 and 4. Level 0 is open from the start, so level 9 is the
  // only locked one left in each.
  for (int l = 1; l < 9; ++l) {
    Prefs().SetString(Dict::LevelKey(1, l), "no");
    Prefs().SetString(Dict::LevelKey(4, l), "no");
  }
  Enter();
  ASSERT_TRUE(Find("Canvas/GalaxyPanel/Galaxy2")->transform().Find("glock")->Object().ActiveSelf());
  OpenGalaxy(1);
  PressLevel(9);
  WatchVideo();
  EXPECT_EQ(Prefs().GetString("galaxy2locked"), "no");
  EXPECT_FALSE(Controller()->galaxies[2]->transform().Find("glock")->Object().ActiveSelf());

  Click("Canvas/LevelPanel/BtnBack");
  Seconds(2.5);  // the next video has loaded meanwhile
  // Going back returned to galaxy 1, so three presses reach galaxy 4, the last.
  for (int i = 0; i < 3; ++i) Click("Canvas/GalaxyPanel/BtnNextGalaxy");
  Click("Canvas/GalaxyPanel/BtnSelect");
  PressLevel(9);
  WatchVideo();
  EXPECT_EQ(Prefs().GetString("galaxy4level9locked"), "no");
  // Going one past galaxy 4 would write this key; Has() is used because a default value could hide
  // such an entry.
  EXPECT_FALSE(Prefs().Has("galaxy5locked"));
}

TEST_F(ClassicLevels, WithoutAVideoTheNoContentMessageReplacesTheOffer) {
  platform::DeviceInfo::SetPlatform(platform::RuntimePlatform::Android);
  // A fill rate of 0 means that no request gets an ad. The options are built in a lambda called on
  // the spot, so only this one value differs from the usual quick ads.
  classictest::ClassicWorld::NewRun([] {
    platform::AdNetworkOptions o = classictest::QuickAds();
    o.fillRate = 0;
    return o;
  }());
  Enter();
  OpenGalaxy(0);
  PressLevel(3);
  Click("Canvas/AdMessage/Card/BtnWatch");
  EXPECT_FALSE(Shown("Canvas/AdMessage"));
  EXPECT_TRUE(Shown("Canvas/NoContent"));
  Click("Canvas/NoContent/Card/BtnBack");
  EXPECT_FALSE(Shown("Canvas/NoContent"));
  EXPECT_TRUE(Shown("Canvas/LevelPanel"));
  // The offer was not redeemed, so the level must still be locked.
  EXPECT_EQ(Look(3), "locked");
}

// No video plays off Android: the watch button says so instead of leading nowhere.
TEST_F(ClassicLevels, OffAndroidTheWatchButtonTellsThereIsNoVideo) {
  Enter();
  OpenGalaxy(0);
  PressLevel(2);
  Click("Canvas/AdMessage/Card/BtnWatch");
  EXPECT_FALSE(Shown("Canvas/AdMessage"));
  EXPECT_TRUE(Shown("Canvas/NoContent"));
  // The same message also appears when an ad request stays unanswered; this shows that nothing was
  // opened full screen either.
  EXPECT_FALSE(network->FullScreenFormat().has_value());
  Click("Canvas/NoContent/Card/BtnBack");
  EXPECT_TRUE(Shown("Canvas/LevelPanel"));
  EXPECT_FALSE(Shown("Canvas/NoContent"));
  EXPECT_EQ(Look(2), "locked");
}

TEST_F(ClassicLevels, ARewardAfterTheSceneWasLeftTouchesNothing) {
  platform::DeviceInfo::SetPlatform(platform::RuntimePlatform::Android);
  Enter();
  OpenGalaxy(0);
  PressLevel(7);
  Click("Canvas/AdMessage/Card/BtnWatch");
  // The scene is left while the video still plays, so the reward arrives when the controller that
  // offered it is gone. The wait below covers the end of the video, and level 7 must keep its
  // stored lock.
  World().scenes().LoadScene("Menu");
  UntilLoaded();
  Seconds(2.2);
  EXPECT_EQ(Prefs().GetString("galaxy0level7locked"), "yes");
}

}  // namespace
}  // namespace game
