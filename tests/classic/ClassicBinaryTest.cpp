// The classic edition played through the real binary with --classic, from a fresh data folder:
// splash, classic menu, next ship, sound off, level selection, a locked level opened by a rewarded
// video watched to its end and closed, and the level's button then starting play; and the menus'
// edition buttons, whose choice the next start opens on.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/ads/AdOverlay.h"
#include "platform/render/Screen.h"
#include "support/GameBinary.h"
#include "support/GameWorld.h"

namespace {

using testsupport::Quorvel;

std::string Click(int frame, const std::string& target) {
  return "{\"frame\": " + std::to_string(frame) + ", \"type\": \"click\", \"target\": \"" + target + "\"},\n";
}

TEST(ClassicBinary, AFreshPlayerOpensALockedLevelWithAVideo) {
  testsupport::TempDir dir;
  platform::Screen::Set(540, 960);
  platform::Rect close = platform::adoverlay::LayOut(540, 960, platform::Screen::SafeArea()).closeButton;
  const std::string at =
      "[" + std::to_string(close.x + close.width / 2) + ", " + std::to_string(close.y + close.height / 2) + "]";
  {
    std::ofstream input(dir.path + "/input.json");
    input << "{\"events\": [\n"
          << Click(260, "Canvas/BtnNextShip") << Click(330, "Canvas/ButtonSound") << Click(400, "Canvas/BtnShip")
          << Click(430, "Canvas/GalaxyPanel/BtnSelect") << Click(450, "Canvas/LevelPanel/Level1")
          << Click(470, "Canvas/AdMessage/Card/BtnWatch")
          << "{\"frame\": 760, \"type\": \"touchBegin\", \"position\": " << at << "},\n"
          << "{\"frame\": 762, \"type\": \"touchEnd\"},\n"
          << "{\"frame\": 790, \"type\": \"click\", \"target\": \"Canvas/LevelPanel/Level1\"}\n]}\n";
    std::ofstream settings(dir.path + "/no-hosts.json");
    settings << R"({"analytics": {"measurementHost": "", "collector": ""}})";
  }
  // "Tutorial" present: this is not the installation's very first start, so the splash leads to the menu.
  testsupport::GameRun run = Quorvel(
      "--headless --classic --platform android --fixed-dt 0.02 --frames 850 --data-dir " + dir.path +
      " --pref-string Tutorial=false --settings " + dir.path + "/no-hosts.json --input " + dir.path + "/input.json");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string& out = run.output;
  auto after = [&](const std::string& first, const std::string& then) {
    size_t a = out.find(first);
    return a != std::string::npos && out.find(then, a) != std::string::npos;
  };
  EXPECT_TRUE(after("Scene loaded: Start", "Scene loaded: Menu")) << out;
  EXPECT_TRUE(after("Selected Ship : 0", "Ship Selected : 0")) << out;
  EXPECT_TRUE(after("Ship Selected : 0", "Scene loaded: Levelselection")) << out;
  EXPECT_TRUE(after("Scene loaded: Levelselection", "I got RewardedVideoOnAdRewardedEvent")) << out;
  EXPECT_TRUE(after("I got RewardedVideoOnAdRewardedEvent", "Scene 'Gameplay'") ||
              after("I got RewardedVideoOnAdRewardedEvent", "Scene loaded: Gameplay"))
      << "the opened level's button starts the play scene\n"
      << out;

  std::string prefs = Quorvel("--print-prefs --data-dir " + dir.path).output;
  for (const char* line :
       {"GameSound = 0\n", "SelectedShip = 1\n", "SelectedGalaxy = 0\n", "galaxy0locked = no\n",
        "galaxy1locked = yes\n", "galaxy0level0locked = no\n", "galaxy0level1locked = no\n",
        "galaxy0level2locked = yes\n", "galaxy4level0locked = no\n", "galaxy4level9locked = yes\n"}) {
    EXPECT_NE(prefs.find(line), std::string::npos) << line << prefs;
  }
}

// Each run clicks the edition button of the menu the splash led to; the next start must open the
// edition that click chose. Only the classic menu logs the ship it shows.
TEST(ClassicBinary, TheEditionChosenInAMenuOpensTheNextStart) {
  testsupport::TempDir dir;
  struct Run {
    const char* button;
    bool startsClassic;
  } runs[] = {{"Canvas/SafeArea/Column/ClassicButton", false},
              {"Canvas/BtnCurrentEdition", true},
              {"Canvas/SafeArea/Column/ClassicButton", false}};
  for (const Run& r : runs) {
    SCOPED_TRACE(r.button);
    {
      std::string click = Click(260, r.button);
      std::ofstream(dir.path + "/input.json") << "{\"events\": [" << click.substr(0, click.size() - 2) << "]}\n";
    }
    testsupport::GameRun run = Quorvel("--headless --fixed-dt 0.02 --frames 290 --data-dir " + dir.path +
                                       " --pref-string Tutorial=false --setting analytics.measurementHost= "
                                       "--setting analytics.collector= --input " +
                                       dir.path + "/input.json");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string& out = run.output;
    const size_t first = out.find("Scene loaded: Menu");
    const size_t second = out.find("Scene loaded: Menu", first == std::string::npos ? 0 : first + 1);
    ASSERT_NE(second, std::string::npos) << "the button leads to the other edition's menu\n" << out;
    EXPECT_EQ(out.find("Selected Ship : ") < second, r.startsClassic) << out;
    EXPECT_EQ(out.find("Selected Ship : ", second) != std::string::npos, !r.startsClassic) << out;
  }
}

}  // namespace
