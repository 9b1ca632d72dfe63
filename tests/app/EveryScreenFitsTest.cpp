// Every screen of both editions, as the shipped scenes lay it out, in portrait and landscape
// windows: every control a player can reach lies inside the window and clear of every other
// control and label, each label fits in its control, and what a screen shows in words stays on it. Layout needs no
// GL, so the scenes run headless and the rectangles come from the engine's own layout pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "classic/LevelSelection.h"
#include "classic/Menu.h"
#include "menus/SettingsPanel.h"
#include "monetisation/CommonFunctions.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextRaster.h"
#include "platform/ui/UiRect.h"
#include "support/GameWorld.h"

using namespace platform;

namespace {

struct WindowSize {
  int width, height;
};
constexpr WindowSize kWindows[] = {{540, 960}, {1080, 2400}, {1280, 720}, {1920, 1080}, {2560, 1080}};

using Step = std::function<void(World&)>;

struct ScreenCase {
  const char* name;
  const char* edition;
  const char* scene;
  Step open;  // brings the screen up once the scene has started
};

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

// An object of the scene by its path from a root, shown or not.
SceneObject* At(World& w, const std::string& path) {
  const size_t slash = path.find('/');
  SceneObject* root = w.Find(path.substr(0, slash));
  if (!root || slash == std::string::npos) return root;
  Transform* t = root->transform().Find(path.substr(slash + 1));
  return t ? &t->Object() : nullptr;
}

// Shows the panels at these paths and hides the others named with a leading '-'.
Step Show(std::vector<std::string> paths) {
  return [paths](World& w) {
    for (const std::string& p : paths) {
      const bool hide = p.front() == '-';
      SceneObject* o = At(w, hide ? p.substr(1) : p);
      ASSERT_NE(o, nullptr) << p;
      o->SetActive(!hide);
    }
  };
}

// In a play scene the ship holds still (as under a panel) while the screen is looked at; what
// comes in on real time still does.
Step Held(Step open) {
  return [open](World& w) {
    w.SetTimeScale(0);
    open(w);
  };
}

// A classic result panel where its slide ends.
Step SlidIn(std::string path) {
  return [path](World& w) {
    Show({"-Canvas/Playtime", path})(w);
    At(w, path)->GetComponent<UiRect>()->SetAnchoredPosition(Vec2(0, 0));
  };
}

// The endless run lost: the ship dropped far below the track, the failed panel up with how far
// the run got.
Step LostRun() {
  return [](World& w) {
    SceneObject* ship = w.Find("ShipCarrier");
    ASSERT_NE(ship, nullptr);
    ship->transform().SetPosition(ship->transform().Position() - Vec3(0, 30, 0));
    w.Step(100, 0.02f);
    ASSERT_TRUE(At(w, "Canvas/LevelFailedPanel")->ActiveInHierarchy());
  };
}

const ScreenCase kScreens[] = {
    {"Menu", "current", "Menu", Show({})},
    {"MenuSettings", "current", "Menu", Show({"Canvas/SettingsPanel"})},
    {"ShipPicker", "current", "LevelSelection",
     Show({"Canvas/ShipPanel", "-Canvas/GalaxyPanel", "-Canvas/LevelPanel"})},
    {"GalaxyCarousel", "current", "LevelSelection",
     Show({"-Canvas/ShipPanel", "Canvas/GalaxyPanel", "-Canvas/LevelPanel"})},
    {"LevelGrid", "current", "LevelSelection", Show({"-Canvas/ShipPanel", "-Canvas/GalaxyPanel", "Canvas/LevelPanel"})},
    {"Play", "current", "Gameplay2.0", Held(Show({}))},
    {"Pause", "current", "Gameplay2.0", Held(Show({"Canvas/PausePanel"}))},
    {"PauseSettings", "current", "Gameplay2.0", Held(Show({"Canvas/PausePanel", "Canvas/SettingsPanel"}))},
    {"LevelFailed", "current", "Gameplay2.0", Held(Show({"Canvas/LevelFailedPanel"}))},
    {"LevelCleared", "current", "Gameplay2.0", Held(Show({"Canvas/LevelClearedPanel"}))},
    {"GalaxyCleared", "current", "Gameplay2.0", Held(Show({"Canvas/GalaxyClearedPanel"}))},
    {"Endless", "current", "Endless", Held(Show({}))},
    {"EndlessLost", "current", "Endless", LostRun()},
    {"TutorialFly", "current", "Tutorial", Held(Show({"Canvas/FlyPrompt"}))},
    {"TutorialJump", "current", "Tutorial", Held(Show({"Canvas/JumpPrompt"}))},
    {"TutorialTilt", "current", "Tutorial", Held(Show({"Canvas/TiltPrompt"}))},
    {"TutorialPause", "current", "Tutorial", Held(Show({"Canvas/PausePanel"}))},
    {"TutorialCleared", "current", "Tutorial", Held(Show({"Canvas/LevelClearedPanel"}))},
    {"ClassicMenu", "classic", "Menu", Show({})},
    {"ClassicMenuLoading", "classic", "Menu", Show({"Canvas/Loading"})},
    {"ClassicGalaxies", "classic", "Levelselection", Show({"Canvas/GalaxyPanel", "-Canvas/LevelPanel"})},
    {"ClassicLevels", "classic", "Levelselection", Show({"-Canvas/GalaxyPanel", "Canvas/LevelPanel"})},
    {"ClassicLevelLocked", "classic", "Levelselection", Show({"Canvas/AdMessage"})},
    {"ClassicNoVideo", "classic", "Levelselection", Show({"Canvas/NoContent"})},
    {"ClassicPlay", "classic", "Gameplay", Held(Show({}))},
    {"ClassicPause", "classic", "Gameplay", Held(Show({"-Canvas/Playtime", "Canvas/Pause"}))},
    {"ClassicLevelCleared", "classic", "Gameplay", Held(SlidIn("Canvas/LevelCleared"))},
    {"ClassicGalaxyCleared", "classic", "Gameplay", Held(SlidIn("Canvas/GalaxyCleared"))},
    {"ClassicLevelFailed", "classic", "Gameplay", Held(SlidIn("Canvas/LevelFailed"))},
};

// One thing on the screen: a control (its rectangle) or a label (the block its text draws).
struct Item {
  std::string path;
  Rect rect;
  const Selectable* control = nullptr;  // the control itself, or the one a label sits on
  bool isControl = false;
  Rect oneLine{};  // a label on a control: its block with no line broken but its own
};

std::string PathOf(const SceneObject& o) { return o.Parent() ? PathOf(*o.Parent()) + "/" + o.name : o.name; }

std::string Show(const Rect& r) {
  std::ostringstream s;
  s << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
  return s.str();
}

bool Overlap(const Rect& a, const Rect& b, float slack) {
  return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
         b.y + slack < a.y + a.height;
}

bool Inside(const Rect& inner, const Rect& outer, float slack) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
         inner.x + inner.width <= outer.x + outer.width + slack &&
         inner.y + inner.height <= outer.y + outer.height + slack;
}

// Where the text's block is drawn in the window (as Text::Draw places it); with `oneLine`, where
// it would be drawn with no line broken but its own.
Rect DrawnBlock(Text& t, bool oneLine = false) {
  const Rect r = t.GetRect()->ScreenRect();
  const int pixels = std::max(1, static_cast<int>(std::lround(t.fontSize * t.GetRect()->CanvasScale())));
  const ImageRef img = oneLine ? TextRaster::Render(t.text, pixels, t.bold, 0, TextHAlign::Center) : t.Rasterize();
  if (!img) return {r.x + r.width / 2, r.y + r.height / 2, 0, 0};
  const int column = static_cast<int>(t.alignment) % 3, row = static_cast<int>(t.alignment) / 3;
  const float w = static_cast<float>(img->width), h = static_cast<float>(img->height);
  return {r.x + (r.width - w) * 0.5f * static_cast<float>(column),
          r.y + (r.height - h) * 0.5f * static_cast<float>(row), w, h};
}

// The controls and labels a player sees: those drawn after the last thing that covers the
// whole window (a dialog's backdrop, a tap-anywhere catcher), which hides what lies below.
std::vector<Item> Visible(World& w) {
  const Rect window{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  std::vector<Canvas*> canvases = w.FindAllActive<Canvas>();
  std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  std::vector<UiElement*> drawn;
  for (Canvas* c : canvases) {
    for (UiElement* e : c->Elements()) drawn.push_back(e);
  }
  size_t first = 0;
  const Selectable* catcher = nullptr;
  for (size_t i = 0; i < drawn.size(); ++i) {
    const auto* panel = dynamic_cast<const Panel*>(drawn[i]);
    const auto* control = dynamic_cast<const Selectable*>(drawn[i]);
    if (!Inside(window, drawn[i]->GetRect()->ScreenRect(), 0.5f)) continue;
    if ((panel && panel->DrawColor().a > 0.3f) || control) first = i + 1, catcher = control;
  }
  std::vector<Item> items;
  for (size_t i = first; i < drawn.size(); ++i) {
    SceneObject& o = drawn[i]->object();
    if (auto* control = dynamic_cast<Selectable*>(drawn[i])) {
      items.push_back({PathOf(o), control->GetRect()->ScreenRect(), control, true});
    } else if (auto* text = dynamic_cast<Text*>(drawn[i]); text && !text->text.empty() && text->DrawColor().a > 0.05f) {
      // A label over a tap-anywhere catcher is the screen's, not a control's.
      const Selectable* on = o.GetComponentInParent<Selectable>();
      if (on == catcher) on = nullptr;
      items.push_back({PathOf(o), DrawnBlock(*text), on, false, on ? DrawnBlock(*text, true) : Rect{}});
    }
  }
  return items;
}

// Everything wrong with the screen as it is laid out now, one line each.
std::vector<std::string> Faults(World& w) {
  const Rect window{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  std::vector<Item> items = Visible(w);
  std::vector<std::string> faults;
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& a = items[i];
    if (!Inside(a.rect, window, 1)) faults.push_back(a.path + " leaves the window at " + Show(a.rect));
    if (!a.isControl && a.control && !Inside(a.oneLine, a.control->GetRect()->ScreenRect(), 2))
      faults.push_back(a.path + " does not fit its control on its lines: " + Show(a.oneLine));
    for (size_t j = i + 1; j < items.size(); ++j) {
      const Item& b = items[j];
      // A label on a control is that control's own. Two loose labels may touch: a text's block
      // holds its line's full height, more than its letters show.
      if ((a.control && a.control == b.control) || (!a.isControl && !b.isControl)) continue;
      if (Overlap(a.rect, b.rect, 1)) faults.push_back(a.path + " overlaps " + b.path);
    }
  }
  return faults;
}

class EveryScreenFits : public ::testing::TestWithParam<ScreenCase> {
 protected:
  void SetUp() override {
    log::SetStderr(false);
    testsupport::UseShippedSettingsOnAPhoneSizedDesktop();
    game::CommonFunctions::gameDictionary = game::CommonFunctions::DefaultGameDictionary();
    game::Menu::selectedShip = 0;
    game::LevelSelection::selectGalaxy = 0;
    game::LevelSelection::selectlevel = 0;
    game.UseEdition(GetParam().edition);
    game.AddPlayServices();
    strings = game->AddService(std::make_unique<StringTable>(std::string(QUORVEL_SOURCE_ASSETS) + "/strings"));
    strings->SetLanguage("en");
    game->scenes().LoadNow(GetParam().scene);
    game->Step(1);
    GetParam().open(*game);
    Settle();
  }
  void TearDown() override {
    Screen::Set(540, 960);
    log::SetStderr(true);
  }
  // Long enough for entrances, slides and fades to end (the menu's card takes 7 s).
  void Settle() { game->Step(400, 0.02f); }
  void Resize(WindowSize s) {
    Screen::Set(s.width, s.height);
    game->Step(2, 0.02f);
  }

  testsupport::GameWorld game;
  StringTable* strings = nullptr;
};

TEST_P(EveryScreenFits, InEveryWindowFromPortraitToWideLandscape) {
  for (WindowSize s : kWindows) {
    Resize(s);
    for (const std::string& fault : Faults(*game))
      ADD_FAILURE() << GetParam().name << " at " << s.width << "x" << s.height << ": " << fault;
  }
}

TEST_P(EveryScreenFits, InEveryLanguage) {
  Resize({1080, 1920});
  // On the settings panel the language changes by its own button, whose label names each one.
  auto* settings = game->FindFirstActive<game::SettingsPanel>();
  const bool onSettings = settings && settings->panel && settings->panel->ActiveInHierarchy();
  const std::vector<std::string> languages = strings->Languages();
  for (size_t i = 0; i <= languages.size(); ++i) {
    if (onSettings) {
      settings->NextLanguage();
    } else if (i < languages.size()) {
      ASSERT_TRUE(strings->SetLanguage(languages[i]));
    }
    game->Step(2, 0.02f);
    for (const std::string& fault : Faults(*game))
      ADD_FAILURE() << GetParam().name << " in " << strings->Language() << ": " << fault;
  }
}

INSTANTIATE_TEST_SUITE_P(BothEditions, EveryScreenFits, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The play view at every window: the header (galaxy name, level label, progress bar, pause
// button) ends above the horizon, so the far end of the track, however long, shows beneath it.
TEST(PlayView, TheHeaderLeavesTheTracksFarEndInViewInEveryWindow) {
  log::SetStderr(false);
  testsupport::UseShippedSettingsOnAPhoneSizedDesktop();
  for (const char* scene : {"Gameplay2.0", "Tutorial"}) {
    testsupport::GameWorld game;
    game.AddPlayServices();
    game->scenes().LoadNow(scene);
    game->Step(10, 0.02f);
    for (WindowSize s : kWindows) {
      Screen::Set(s.width, s.height);
      game->Step(2, 0.02f);
      Camera* camera = Camera::Main();
      ASSERT_NE(camera, nullptr) << scene;
      Vec3 ahead = camera->transform().Rotation() * Vec3(0, 0, 1);
      ahead.y = 0;
      const float horizon = camera->WorldToScreenPoint(camera->transform().Position() + glm::normalize(ahead) * 1e4f).y;
      float header = 0;
      for (const char* path : {"Canvas/GalaxyName", "Canvas/LevelLabel", "Canvas/Progress", "Canvas/PauseButton"}) {
        if (SceneObject* o = At(*game, path); o && o->ActiveInHierarchy()) {
          const Rect r = o->GetComponent<UiRect>()->ScreenRect();
          header = std::max(header, r.y + r.height);
        }
      }
      EXPECT_GT(horizon, header + 8) << scene << " at " << s.width << "x" << s.height;
      EXPECT_LT(horizon, static_cast<float>(s.height)) << scene << " at " << s.width << "x" << s.height;
    }
  }
  Screen::Set(540, 960);
  log::SetStderr(true);
}
