// The two editions as a player meets them: a first classic start that stays in the classic scenes,
// the menus' buttons between the editions with the choice kept for the next start (and the classic
// banner left behind), and the build list refusing a scene of the other edition.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "classic/ClassicPlayWorld.h"
#include "menus/MenuManager.h"
#include "platform/app/CommandLine.h"
#include "state/Edition.h"

namespace {

// Adds a data directory that outlives a single run, so a test can end one game and start another
// over the same stored choices. Both editions call their menu scene "Menu", so the active scene
// name cannot tell them apart; the tests look for the component type instead.
class ClassicEdition : public classictest::ClassicPlayWorld {
 protected:
  void NewRunIn(const std::string& dataDir) {
    // The services go in after NewRun so that they belong to the run it has just made.
    NewRun(classictest::QuickAds(), dataDir);
    AddPlayServices();
  }
  bool ClassicMenuShown() { return World().FindFirstActive<game::Menu>() != nullptr; }
  bool CurrentMenuShown() { return World().FindFirstActive<game::MenuManager>() != nullptr; }
  // The edition kept among the player's own choices, as the file holds it.
  std::string StoredEdition(const std::string& dataDir) {
    std::ifstream in(dataDir + "/options.json");
    // The last argument turns exceptions off: a missing or broken file yields a discarded value,
    // which is_object() rejects, and the result is an empty string.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    return j.is_object() && j.contains("edition") ? j["edition"].get<std::string>() : "";
  }
  testsupport::TempDir dir;
};

TEST_F(ClassicEdition, AFirstClassicStartGoesFromTheSplashToALevelInClassicScenesOnly) {
  NewRunIn(dir.path);
  platform::LogCapture log;
  World().scenes().LoadNow("Start");
  // The step limit keeps a splash that never ends from hanging the test; the scene checks below
  // then report it.
  for (int i = 0; i < 1000 && World().scenes().ActiveSceneName() == "Start"; ++i) World().Step(1);
  EXPECT_EQ(Prefs().GetString("Tutorial"), "true") << "this is the installation's very first start";
  EXPECT_EQ(World().scenes().ActiveSceneName(), "Menu");
  EXPECT_TRUE(ClassicMenuShown());
  Click("Canvas/BtnShip");
  UntilLoaded();
  EXPECT_EQ(World().scenes().ActiveSceneName(), "Levelselection");
  World().Step(1);
  Click("Canvas/GalaxyPanel/BtnSelect");
  Click("Canvas/LevelPanel/Level0");
  UntilLoaded();
  EXPECT_EQ(World().scenes().ActiveSceneName(), "Gameplay");
  // The names differ from the classic ones only by a capital or a suffix. A logged
  // "Levelselection" does not contain "LevelSelection", nor "Gameplay" the longer "Gameplay2.0",
  // so the classic loads cannot match.
  for (const char* other : {"Tutorial", "LevelSelection", "Gameplay2.0"}) {
    EXPECT_FALSE(log.Has(std::string("Scene loaded: ") + other)) << other;
  }
}

TEST_F(ClassicEdition, TheMenusLeadToEachOtherAndTheNextStartOpensTheLastChoice) {
  NewRunIn(dir.path);
  // Off before the menu loads, so that the volume has to change from 0 to 1 with the edition. With
  // the sound on, both menus would read 1 and the later check would prove nothing.
  Prefs().SetInt("GameSound", 0);
  Load("Menu");
  ASSERT_TRUE(ClassicMenuShown());
  ASSERT_FLOAT_EQ(platform::AudioService::ListenerVolume(), 0) << "the classic sound switch is off";
  Click("Canvas/BtnCurrentEdition");
  UntilLoaded();
  EXPECT_TRUE(CurrentMenuShown());
  EXPECT_FALSE(ClassicMenuShown());
  EXPECT_FLOAT_EQ(platform::AudioService::ListenerVolume(), 1) << "the current edition has its own sound choices";
  EXPECT_EQ(StoredEdition(dir.path), "current");
  World().Step(1);
  Click("Canvas/SafeArea/Column/ClassicButton");
  UntilLoaded();
  EXPECT_TRUE(ClassicMenuShown());
  EXPECT_EQ(StoredEdition(dir.path), "classic");
  // Ends the first game before others start on its directory; the loop below works on next alone.
  game.reset();

  struct Case {
    std::vector<std::string> arguments;
    bool classic;
  } cases[] = {{{}, true}, {{"--setting", "edition=current"}, false}};
  // Without arguments the stored "classic" decides; with the setting on the command line "current"
  // wins over the stored choice.
  for (const Case& c : cases) {
    testsupport::GameWorld next(dir.path);  // a new start on the current build list
    game::edition::ApplyStoredChoice(*next, platform::CommandLine::Parse(c.arguments));
    // Only the classic build list holds "Levelselection" with a small s, so its index shows which
    // list is in force.
    EXPECT_EQ(next->scenes().BuildIndexOf("Levelselection") >= 0, c.classic) << c.arguments.size();
  }
}

TEST_F(ClassicEdition, BackToTheCurrentEditionTakesTheClassicBannerAway) {
  platform::DeviceInfo::SetPlatform(platform::RuntimePlatform::Android);
  NewRunIn(dir.path);
  StartAds();
  Load("Menu");
  Seconds(0.5);
  // Must hold before the switch, or the last check would pass without a banner ever having been
  // up.
  ASSERT_TRUE(game::AdsManager::Instance(World())->bannerAd->IsShown()) << "the classic menu asks for it on Android";
  Click("Canvas/BtnCurrentEdition");
  UntilLoaded();
  Seconds(0.5);
  EXPECT_TRUE(CurrentMenuShown());
  EXPECT_FALSE(game::AdsManager::Instance(World())->bannerAd->IsShown());
}

TEST_F(ClassicEdition, TheBuildListRefusesTheOtherEditionsScenes) {
  struct Case {
    const char* edition;
    const char* scene;
    const char* file;
  } cases[] = {{"classic", "Tutorial", "scenes/Tutorial.json"},
               {"classic", "LevelSelection", "scenes/LevelSelection.json"},
               {"classic", "Gameplay2.0", "scenes/Gameplay2.0.json"},
               {"current", "Levelselection", "scenes/Levelselection.json"},
               {"current", "Gameplay", "scenes/Gameplay.json"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    game->UseEdition(c.edition);
    // The expected message names the asking scene, so each case starts again from "Menu".
    Load("Menu");
    platform::LogCapture log;
    World().scenes().LoadScene(c.scene);
    // A requested load is carried out with the next step, so a wrongly accepted scene would be
    // active after it.
    World().Step(1);
    EXPECT_EQ(World().scenes().ActiveSceneName(), "Menu") << "the menu stays";
    EXPECT_TRUE(log.Has(std::string(c.file) + ": the scene '" + c.scene + "' is not on the " + c.edition +
                        " edition's build list (asked for by the scene 'Menu')"));
  }
}

}  // namespace
