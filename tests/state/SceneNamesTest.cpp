// The scene-name table against the build lists it names, and the load-time check that a
// component's scenes are in the build list of the edition that places it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/SceneBuilder.h"
#include "state/SceneNames.h"
#include "state/SplashScreen.h"
#include "support/GameWorld.h"

namespace {

// A scene's name is its file's name without the folder ("classic/Menu" is "Menu").
std::vector<std::string> NamesIn(const nlohmann::json& files) {
  std::vector<std::string> names;
  for (const auto& f : files) {
    std::string file = f.get<std::string>();
    // Without a slash rfind gives npos, and adding 1 wraps it to 0, so the whole string is kept.
    names.push_back(file.substr(file.rfind('/') + 1));
  }
  return names;
}

TEST(SceneNames, TheTableIsEachEditionsBuildListInOrder) {
  std::ifstream in(std::string(QUORVEL_SOURCE_ASSETS) + "/scenes/build.json");
  ASSERT_TRUE(in) << "scenes/build.json";
  nlohmann::json lists = nlohmann::json::parse(in);
  using namespace game::scenes;
  // Order counts as well as content, because the splash screen picks its scenes by their index in
  // this list.
  EXPECT_EQ(NamesIn(lists.at("scenes")), std::vector<std::string>(kBuildList.begin(), kBuildList.end()));
  EXPECT_EQ(NamesIn(lists.at("classic")),
            std::vector<std::string>(classic::kBuildList.begin(), classic::kBuildList.end()));
  // Compares the text, not the pointers. Moving a scene in the build list without its index would
  // fail here.
  EXPECT_STREQ(kBuildList[game::SplashScreen::kTutorialBuildIndex], kTutorial);
  EXPECT_STREQ(kBuildList[game::SplashScreen::kMenuBuildIndex], kMenu);
  EXPECT_STREQ(classic::kBuildList[game::SplashScreen::kMenuBuildIndex], classic::kMenu);
}

TEST(SceneNames, AComponentLoadingASceneOutsideItsEditionFailsNamingFileAndObject) {
  // The editions spell one scene differently, 'LevelSelection' and 'Levelselection', so the check
  // has to tell upper from lower case.
  struct Case {
    const char* edition;
    const char* component;
    const char* expected;  // empty: it loads
  } cases[] = {
      {"current", "PauseMenu", ""},
      {"classic", "PauseMenu", "panel.json: object 'Holder': PauseMenu loads the scene 'LevelSelection'"},
      {"classic", "GamePlay", ""},
      {"current", "GamePlay", "panel.json: object 'Holder': GamePlay loads the scene 'Levelselection'"},
      {"current", "MenuManager", ""},
      {"classic", "LevelSelectionHandler",
       "panel.json: object 'Holder': LevelSelectionHandler loads the scene 'Gameplay2.0'"},
  };
  for (const Case& c : cases) {
    // A new world for each case keeps a Holder built by an earlier one from being found below.
    testsupport::GameWorld game;
    game.UseEdition(c.edition);
    game.world->scenes().NewEmptyScene("Test");
    // The smallest scene that can trip the check: one object with one component and no fields set.
    nlohmann::json scene = {{"objects", {{{"name", "Holder"}, {"components", {{{"type", c.component}}}}}}}};
    // Stays empty when the build succeeds, which is what the cases with an empty expectation
    // compare against.
    std::string error;
    try {
      platform::SceneBuilder::BuildScene(*game.world, scene, "panel.json");
    } catch (const platform::SceneError& e) {
      error = e.what();
    }
    if (!*c.expected) {
      EXPECT_EQ(error, "") << c.edition << " " << c.component;
    } else {
      // Searching at position 0 only makes this a prefix test: the message must begin with the
      // file and object, and may go on after the scene's name.
      EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.edition << " " << c.component << ": " << error;
      EXPECT_EQ(game.world->Find("Holder"), nullptr) << "a failed load leaves nothing half-built";
    }
  }
}

}  // namespace
