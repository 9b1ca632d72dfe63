// The classic menu as shipped (scenes/classic/Menu.json on the classic build list): its start on a
// fresh installation and on stored data (a stored ship outside the row included), the ship row and
// its arrows, the sound switch, the rate button, the way to level selection, the single "Main"
// object and the banner asked for on Android only.
#include <gtest/gtest.h>

#include "ClassicWorld.h"
#include "platform/ads/LegacyVideoAds.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiImage.h"

namespace game {
namespace {

// Reads the ship row through the controller's own list and the buttons through their scene paths.
// Stored values have to be set before Load("Menu"), since the menu takes them up as it starts. The
// slides last a second, so the tests wait 1.1 seconds before they expect exact positions.
class ClassicMenu : public classictest::ClassicWorld {
 protected:
  Menu* TheMenu() { return World().FindFirstActive<Menu>(); }
  float ShipX(int i) { return TheMenu()->goShips.at(static_cast<size_t>(i))->transform().Position().x; }
  bool Usable(const char* button) { return Find(button)->GetComponent<platform::Button>()->interactable; }
  // Serves as a mark taken before and after a call: the same value both times means that no new
  // click was played.
  int Clicks() { return TheMenu()->auClick->MainVoice(); }
};

TEST_F(ClassicMenu, AFreshInstallationStartsOnShipZeroWithSoundOn) {
  Load("Menu");
  Seconds(1.1);
  Menu* menu = TheMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->goShips.size(), 4u);
  EXPECT_EQ(menu->indexShips, 0);
  EXPECT_FLOAT_EQ(ShipX(0), 0);
  EXPECT_FLOAT_EQ(ShipX(1), 10) << "ships after the centred one stay where the scene put them";
  for (auto& ship : menu->goShips) {
    for (auto* r : ship->GetComponentsInChildren<platform::MeshRenderer>()) {
      EXPECT_NE(r->SharedMaterial()->name, "ship_hull") << ship->name << " shows in its own colour";
    }
  }
  EXPECT_FALSE(Usable("Canvas/BtnPrevShip"));
  EXPECT_TRUE(Usable("Canvas/BtnNextShip"));
  // The default of -1 would show if the menu had not written its starting choice; the same goes
  // for the sound entry.
  EXPECT_EQ(Prefs().GetInt("SelectedShip", -1), 0);
  EXPECT_EQ(Prefs().GetInt("GameSound", -1), 1);
  EXPECT_FLOAT_EQ(platform::AudioService::ListenerVolume(), 1);
  EXPECT_EQ(Find("ButtonSound/Image")->GetComponent<platform::UiImage>()->sprite->name, "soundOn");
  // Five galaxies of ten levels make 50 entries and the galaxies themselves 5 more; the ship and
  // the sound bring the total to 57.
  EXPECT_EQ(Prefs().Entries().size(), 57u) << "55 lock entries, the ship and the sound";
  EXPECT_EQ(Prefs().GetString("galaxy1locked"), "yes");
}

TEST_F(ClassicMenu, AStoredShipIsCentredWithTheShipsBeforeItOnTheLeft) {
  Prefs().SetInt("SelectedShip", 2);
  platform::LogCapture log;
  Load("Menu");
  Seconds(0.5);
  // Halfway through its second the ship has come most of the way in from x = 20: the tweening
  // facility's own ease starts quick and settles softly (a linear slide would be at 10).
  EXPECT_NEAR(ShipX(2), 20 * (1 - platform::EaseValue(platform::tween::kDefaultEase, 0.5f)), 0.5);
  EXPECT_GT(ShipX(2), 0) << "not there yet";
  Seconds(0.6);
  // The scene places the ships 10 apart, at 0, 10, 20 and 30. Those before the chosen one go to
  // -10 together, the chosen one to 0, and ship 3 has not been moved yet.
  EXPECT_FLOAT_EQ(ShipX(0), -10);
  EXPECT_FLOAT_EQ(ShipX(1), -10);
  EXPECT_FLOAT_EQ(ShipX(2), 0);
  EXPECT_FLOAT_EQ(ShipX(3), 30);
  EXPECT_TRUE(Usable("Canvas/BtnPrevShip"));
  EXPECT_TRUE(Usable("Canvas/BtnNextShip"));
  EXPECT_EQ(log.Count("Selected Ship : 2"), 1);
}

TEST_F(ClassicMenu, NextAndPreviousMoveTheRowAndStoreTheChoice) {
  Load("Menu");
  Seconds(1.1);
  platform::LogCapture log;
  Click("Canvas/BtnNextShip");
  Seconds(1.1);
  // The line names the ship that was left, not the one now shown, so going from 0 to 1 logs 0
  // while 1 is stored.
  EXPECT_EQ(log.Count("Ship Selected : 0"), 1);
  EXPECT_EQ(Prefs().GetInt("SelectedShip"), 1);
  EXPECT_FLOAT_EQ(ShipX(0), -10);
  EXPECT_FLOAT_EQ(ShipX(1), 0);
  // The second press falls into the slide started by the first; the row must still settle with
  // ship 3 in the middle.
  Click("Canvas/BtnNextShip");
  Click("Canvas/BtnNextShip");
  Seconds(1.1);
  EXPECT_FLOAT_EQ(ShipX(3), 0);
  EXPECT_FALSE(Usable("Canvas/BtnNextShip"));

  // At the last ship next does nothing at all: no line, no click, no move.
  int clicks = Clicks();
  log.Clear();
  // Called directly, because the button is disabled here and the handler's own limit is what is
  // being tested.
  TheMenu()->ButtonClick_Next();
  Seconds(0.2);
  EXPECT_EQ(log.Count("Ship Selected"), 0);
  EXPECT_EQ(Clicks(), clicks);
  EXPECT_EQ(Prefs().GetInt("SelectedShip"), 3);

  Click("Canvas/BtnPrevShip");
  Seconds(1.1);
  EXPECT_EQ(log.Count("Ship Selected : 3"), 1);
  // A ship pushed back to the right waits at 10, one place from the centre, not at the 30 where
  // the scene first put it.
  EXPECT_FLOAT_EQ(ShipX(3), 10);
  EXPECT_FLOAT_EQ(ShipX(2), 0);
  EXPECT_EQ(Prefs().GetInt("SelectedShip"), 2);
  EXPECT_TRUE(Usable("Canvas/BtnPrevShip"));
}

TEST_F(ClassicMenu, TwoSoundPressesRestoreTheFirstState) {
  Load("Menu");
  // Looks the sprite up afresh on every call, since each press exchanges it.
  auto icon = [&] { return Find("ButtonSound/Image")->GetComponent<platform::UiImage>()->sprite->name; };
  Click("Canvas/ButtonSound");
  EXPECT_EQ(Prefs().GetInt("GameSound", -1), 0);
  EXPECT_FLOAT_EQ(platform::AudioService::ListenerVolume(), 0);
  EXPECT_EQ(icon(), "soundOff");
  Click("Canvas/ButtonSound");
  EXPECT_EQ(Prefs().GetInt("GameSound", -1), 1);
  EXPECT_FLOAT_EQ(platform::AudioService::ListenerVolume(), 1);
  EXPECT_EQ(icon(), "soundOn");
}

TEST_F(ClassicMenu, AStoredSoundOffMutesEverythingFromTheStart) {
  Prefs().SetInt("GameSound", 0);
  Load("Menu");
  // No time passes after the load, so not even the first moments of the menu may be heard.
  EXPECT_FLOAT_EQ(platform::AudioService::ListenerVolume(), 0);
  EXPECT_FALSE(TheMenu()->blnSound);
}

TEST_F(ClassicMenu, TheShipButtonCarriesTheCentredShipIntoLevelSelection) {
  Prefs().SetInt("SelectedShip", 3);
  Load("Menu");
  TheMenu()->ButtonClick_Ship();
  // The choice sits in a static field because the menu object itself goes with its scene; the play
  // scene reads it later.
  EXPECT_EQ(Menu::selectedShip, 3);
  EXPECT_TRUE(Find("Canvas/Loading")) << "the loading overlay shows";
  EXPECT_EQ(World().scenes().ActiveSceneName(), "Menu") << "the load comes after this frame";
  UntilLoaded();
  EXPECT_EQ(World().scenes().ActiveSceneName(), "Levelselection");
  EXPECT_EQ(Menu::selectedShip, 3) << "kept across the load";
}

TEST_F(ClassicMenu, AStoredShipOutsideTheRowShowsTheShipPlayWouldShow) {
  // A number past the end falls back to the last ship and a negative one to the first, so 9 shows
  // ship 3 and -2 shows ship 0.
  struct Case {
    int stored;
    int shown;
  } cases[] = {{9, 3}, {-2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Prefs().SetInt("SelectedShip", c.stored);
    // Made before the load, since the menu reports the odd number while it starts.
    platform::LogCapture log;
    Load("Menu");
    Seconds(1.1);
    EXPECT_EQ(TheMenu()->indexShips, c.shown);
    EXPECT_FLOAT_EQ(ShipX(c.shown), 0) << "the shown ship is centred, not none";
    EXPECT_TRUE(log.Has("Menu: ship " + std::to_string(c.stored) + " from SelectedShip is not in the scene"));
    EXPECT_EQ(Usable("Canvas/BtnPrevShip"), c.shown > 0);
    EXPECT_EQ(Usable("Canvas/BtnNextShip"), c.shown < 3);
    TheMenu()->ButtonClick_Ship();
    EXPECT_EQ(Menu::selectedShip, c.shown) << "the play scene flies the ship the menu showed";
    // Finishes the requested load, so that the next case does not begin with one still pending.
    UntilLoaded();
  }
}

TEST_F(ClassicMenu, AnUnusableArrowIsDimmedIconAndAll) {
  Load("Menu");
  // Reads the colour as drawn, not the one set on the image: the icon is a child of the arrow and
  // must be dimmed along with it.
  auto iconAlpha = [&](const char* arrow) {
    return Find(std::string(arrow) + "/Icon")->GetComponent<platform::UiImage>()->DrawColor().a;
  };
  World().Step(1);
  EXPECT_LT(iconAlpha("Canvas/BtnPrevShip"), 0.5f) << "the first ship: previous leads nowhere";
  EXPECT_FLOAT_EQ(iconAlpha("Canvas/BtnNextShip"), 1);
  EXPECT_LT(Find("Canvas/BtnPrevShip")->GetComponent<platform::UiImage>()->DrawColor().a, 0.5f);
  for (int i = 0; i < 3; ++i) Click("Canvas/BtnNextShip");
  EXPECT_FLOAT_EQ(iconAlpha("Canvas/BtnPrevShip"), 1);
  EXPECT_LT(iconAlpha("Canvas/BtnNextShip"), 0.5f) << "the last ship: next leads nowhere";
}

TEST_F(ClassicMenu, TheRateButtonOpensTheStorePageFromTheSettings) {
  Load("Menu");
  Click("Canvas/ButtonRate");
  // An ASSERT, because the next line reads the first element and would be out of range on an empty
  // list.
  ASSERT_EQ(browser->Opened().size(), 1u);
  EXPECT_EQ(browser->Opened()[0], platform::Settings::Get().GetString("store.pageAddress"));
  platform::Settings::Get().Set("store.pageAddress", "file:///etc/passwd");
  Click("Canvas/ButtonRate");
  // Still one entry: an address that is not a web page is dropped, not handed on to the browser.
  EXPECT_EQ(browser->Opened().size(), 1u) << "only web pages open";
}

TEST_F(ClassicMenu, OneMainObjectWhateverTheSceneOrder) {
  Load("Menu");
  // Covers a menu reached from level selection and a menu loaded straight over a menu, the two
  // ways in which a second "Main" could come to stand beside the first.
  for (const char* scene : {"Levelselection", "Menu", "Menu", "Levelselection", "Menu"}) {
    World().scenes().LoadScene(scene);
    UntilLoaded();
    World().Step(2);
    int mains = 0;
    // Objects already marked for destruction can still be in the list, so they are not counted.
    // Each true comparison adds 1.
    for (platform::SceneObject* o : World().AllObjects()) mains += o->name == "Main" && !o->IsBeingDestroyed();
    EXPECT_EQ(mains, 1) << "after loading " << scene;
  }
  // The one that remains must also be the one that was set up, with its ids taken from the
  // settings.
  auto* client = Find("Main")->GetComponent<platform::LegacyVideoAds>();
  ASSERT_NE(client, nullptr);
  EXPECT_TRUE(client->Initialised());
  EXPECT_EQ(client->Ids().appId, platform::Settings::Get().GetString("legacyVideoAds.Android_appId"));
  EXPECT_EQ(client->Ids().rewardZoneId, platform::Settings::Get().GetString("legacyVideoAds.Android_v4vcId"));
}

TEST_F(ClassicMenu, TheBannerIsAskedForOnAndroidOnly) {
  // The loop variable shares its name with the namespace. Before "::" only namespaces and types
  // are looked up, so platform::DeviceInfo still means the namespace.
  for (auto platform : {platform::RuntimePlatform::Desktop, platform::RuntimePlatform::Android}) {
    platform::DeviceInfo::SetPlatform(platform);
    // A fresh run for each platform, made after the platform is set, so no banner from one round
    // can be seen in the next.
    NewRun();
    StartAds();
    Load("Menu");
    Seconds(0.5);
    bool android = platform == platform::RuntimePlatform::Android;
    EXPECT_EQ(AdsManager::Instance(World())->bannerAd->IsShown(), android) << (android ? "android" : "desktop");
  }
}

}  // namespace
}  // namespace game
