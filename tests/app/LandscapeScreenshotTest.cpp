// Real pictures of the letterboxed screens in landscape windows: the game drawn offscreen with GL
// shows each screen's main button where the headless layout pass puts it, so the layout checks
// of EveryScreenFitsTest speak for what a player sees.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/ImageFile.h"
#include "platform/ui/UiRect.h"
#include "support/GameBinary.h"
#include "support/GameWorld.h"

using namespace platform;

namespace {

struct Shot {
  const char* edition;
  const char* scene;
  const char* button;  // path of the screen's main button
  int width, height;
};

void PrintTo(const Shot& s, std::ostream* out) {
  *out << s.edition << " " << s.scene << " " << s.width << "x" << s.height;
}

// Every main button here is drawn in the style's primary colour.
constexpr int kPrimary[3] = {0x3b, 0x5b, 0xff};

const Shot kShots[] = {
    {"current", "Menu", "Canvas/SafeArea/Column/PlayButton", 1280, 720},
    {"current", "Menu", "Canvas/SafeArea/Column/PlayButton", 2560, 1080},
    {"current", "LevelSelection", "Canvas/ShipPanel/Select", 1280, 720},
    {"current", "LevelSelection", "Canvas/ShipPanel/Select", 2560, 1080},
    {"classic", "Menu", "Canvas/BtnShip", 1280, 720},
    {"classic", "Menu", "Canvas/BtnShip", 2560, 1080},
};

// The button's rectangle at this window size, from the scene's own layout, headless.
Rect LaidOut(const Shot& s) {
  log::SetStderr(false);
  testsupport::UseShippedSettingsOnAPhoneSizedDesktop();
  Screen::Set(s.width, s.height);
  testsupport::GameWorld game;
  game.UseEdition(s.edition);
  game.AddPlayServices();
  game->scenes().LoadNow(s.scene);
  game->Step(2);
  SceneObject* button = game->Find(s.button);
  const Rect r = button ? button->GetComponent<UiRect>()->ScreenRect() : Rect{};
  Screen::Set(540, 960);
  log::SetStderr(true);
  return r;
}

class LandscapeScreenshot : public ::testing::TestWithParam<Shot> {};

TEST_P(LandscapeScreenshot, ShowsTheMainButtonWhereTheLayoutPutsIt) {
  const Shot& s = GetParam();
  const Rect r = LaidOut(s);
  ASSERT_GT(r.width, 0) << s.button;
  testsupport::TempDir dir;
  const std::string shots = dir.path + "/shots";
  const std::string edition = std::string(s.edition) == "classic" ? "--classic " : "";
  auto run = testsupport::Quorvel("--offscreen " + edition + "--fixed-dt 0.02 --frames 60 --scene " + s.scene +
                                  " --data-dir " + dir.path + " --setting display.width=" + std::to_string(s.width) +
                                  " --setting display.height=" + std::to_string(s.height) + " --screenshot " + shots +
                                  " --screenshot-frames 50");
  if (run.output.find("no usable OpenGL context") != std::string::npos) GTEST_SKIP() << "no OpenGL context here";
  ASSERT_EQ(run.status, 0) << run.output;
  ImageRef shot = ReadImageFile(shots + "/frame_50.png");
  ASSERT_TRUE(shot) << run.output;
  ASSERT_EQ(shot->width, s.width);
  ASSERT_EQ(shot->height, s.height);
  // On the button, clear of its label and its rounded ends.
  for (float along : {0.15f, 0.85f}) {
    const int x = static_cast<int>(r.x + r.width * along), y = static_cast<int>(r.y + r.height * 0.5f);
    const uint8_t* p = &shot->rgba[(static_cast<size_t>(y) * static_cast<size_t>(shot->width) + x) * 4];
    const int off = std::abs(p[0] - kPrimary[0]) + std::abs(p[1] - kPrimary[1]) + std::abs(p[2] - kPrimary[2]);
    EXPECT_LT(off, 90) << s.scene << " at " << s.width << "x" << s.height << ": pixel (" << x << ", " << y << ") is "
                       << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
  }
}

INSTANTIATE_TEST_SUITE_P(LetterboxedScreens, LandscapeScreenshot, ::testing::ValuesIn(kShots), [](const auto& info) {
  return std::string(info.param.edition) + "_" + info.param.scene + "_" + std::to_string(info.param.width) + "x" +
         std::to_string(info.param.height);
});

}  // namespace
