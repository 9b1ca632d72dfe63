// The shipped screens walked by keys and gamepad: each opens with the focus on its main action,
// the arrows move it across the level grid (and a framed slider sideways), Enter (A) presses,
// Escape (B) goes back, a push of the stick moves once, a panel opened over a screen hands the
// focus back when it closes, and in flight the keys stay the ship's.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <ostream>
#include <string>

#include "platform/display/Display.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "state/PrefKeys.h"
#include "support/GameWorld.h"

using namespace platform;

namespace {

// Keys on the keyboard and their twins on a gamepad.
struct Keys {
  const char* name;
  // Chooses the branch in Press: true sends the pad button, false the key.
  bool pad;
  // GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
  // instead of the raw bytes of the struct.
  friend void PrintTo(const Keys& k, std::ostream* os) { *os << k.name; }
};

// Every TEST_P here runs once per Keys value, so a body written with Enter, Back and Move checks
// keyboard and gamepad alike. Input injected directly, without Press, is the same in both runs.
class KeyboardMenus : public ::testing::TestWithParam<Keys> {
 protected:
  // The services are added first because the two pointers are looked up among them. The pointers
  // are kept for the whole test, across scene loads.
  void SetUp() override {
    game.AddPlayServices();
    input = game->GetService<Input>();
    focus = game->GetService<FocusNavigator>();
  }
  // The three frames let the new scene's components start and the focus settle before a test looks
  // at it.
  void Open(const char* scene) {
    game->scenes().LoadNow(scene);
    game->Step(3);
  }
  // Presses and lets go, then gives what it did (a panel's switch, a load) time to happen.
  void Press(Key key, PadButton button, int frames = 30) {
    // Down and up are both injected before the next step, so this is a tap and cannot stand for a
    // held key. A test that needs one held injects it itself.
    if (GetParam().pad) {
      input->InjectPadButton(button, true);
      input->InjectPadButton(button, false);
    } else {
      input->InjectKey(key, true);
      input->InjectKey(key, false);
    }
    game->Step(frames);
  }
  void Enter(int frames = 30) { Press(Key::Enter, PadButton::A, frames); }
  void Back(int frames = 30) { Press(Key::Escape, PadButton::B, frames); }
  // Takes arrow keys only: whatever is not Up, Down or Left becomes the pad's Right. One frame is
  // enough here, as moving the focus waits for no panel or load.
  void Move(Key key) {
    PadButton twin = key == Key::Up     ? PadButton::Up
                     : key == Key::Down ? PadButton::Down
                     : key == Key::Left ? PadButton::Left
                                        : PadButton::Right;
    Press(key, twin, 1);
  }
  // The focused control's path under its canvas's parent, "" when none.
  std::string Focused() const {
    const Selectable* s = focus->Focused();
    if (!s) return "";
    std::string path = s->object().name;
    // Parents are put in front while climbing, so "Level1" becomes "LevelPanel/Level1" and then
    // "Canvas/LevelPanel/Level1".
    for (const SceneObject* p = s->object().Parent(); p; p = p->Parent()) path = p->name + "/" + path;
    return path;
  }
  // A path that is not found reads as hidden, just like an inactive object. Checks that a panel
  // has closed therefore mean more after the same path has been seen shown.
  bool Shown(const char* path) {
    SceneObject* o = game->Find(path);
    return o && o->ActiveInHierarchy();
  }

  testsupport::GameWorld game;
  Input* input = nullptr;
  FocusNavigator* focus = nullptr;
};

TEST_P(KeyboardMenus, ArrowsWalkTheLevelGridAndBackLeadsPanelByPanelToTheShips) {
  Open("LevelSelection");
  EXPECT_EQ(Focused(), "Canvas/ShipPanel/Select");
  EXPECT_TRUE(focus->FrameShown());
  Enter();
  ASSERT_TRUE(Shown("Canvas/GalaxyPanel"));
  EXPECT_EQ(Focused(), "Canvas/GalaxyPanel/Choose");
  Enter();
  ASSERT_TRUE(Shown("Canvas/LevelPanel"));
  EXPECT_EQ(Focused(), "Canvas/LevelPanel/Level1") << "the first open level";

  // The grid has two columns: odd levels on the left, even ones on the right.
  struct Step {
    Key key;
    const char* to;
  } steps[] = {
      {Key::Right, "Level2"}, {Key::Down, "Level4"},  {Key::Left, "Level3"},  {Key::Down, "Level5"},
      {Key::Down, "Level7"},  {Key::Right, "Level8"}, {Key::Right, "Level8"},  // no control beyond the edge
      {Key::Up, "Level6"},    {Key::Up, "Level4"},    {Key::Up, "Level2"},    {Key::Left, "Level1"},
      {Key::Up, "Back"},
  };
  // The steps form one walk, each starting where the last ended, so a wrong move also upsets those
  // after it. Sideways changes the number by one and down or up by two: Right from Level1 gives
  // Level2, Down then gives Level4. Up from Level1 leaves the grid for Back.
  for (const Step& s : steps) {
    Move(s.key);
    EXPECT_EQ(Focused(), std::string("Canvas/LevelPanel/") + s.to) << "after " << KeyName(s.key);
  }

  Back();
  EXPECT_FALSE(Shown("Canvas/LevelPanel"));
  ASSERT_TRUE(Shown("Canvas/GalaxyPanel"));
  EXPECT_EQ(Focused(), "Canvas/GalaxyPanel/Choose");
  Back();
  ASSERT_TRUE(Shown("Canvas/ShipPanel"));
  EXPECT_EQ(Focused(), "Canvas/ShipPanel/Select");
}

TEST_P(KeyboardMenus, SettingsOpenOverTheMenuAndGiveTheFocusBackWhenClosed) {
  Open("Menu");
  EXPECT_EQ(Focused(), "Canvas/SafeArea/Column/PlayButton");
  Move(Key::Down);
  EXPECT_EQ(Focused(), "Canvas/SafeArea/Column/SettingsButton");
  Enter();
  ASSERT_TRUE(Shown("Canvas/SettingsPanel"));
  EXPECT_EQ(Focused(), "Canvas/SettingsPanel/Card/Done");
  Move(Key::Up);
  EXPECT_EQ(Focused(), "Canvas/SettingsPanel/Card/Language") << "the menu's buttons are covered";
  Back();
  EXPECT_FALSE(Shown("Canvas/SettingsPanel"));
  // The focus returns to the button that opened the panel, not to PlayButton, where a freshly
  // opened menu starts.
  EXPECT_EQ(Focused(), "Canvas/SafeArea/Column/SettingsButton");
  Back();
  EXPECT_EQ(game->scenes().ActiveSceneName(), "Menu") << "the main menu has no back";
}

TEST_P(KeyboardMenus, ControlsUnderAnAdAreOutOfReachOfTheKeysAsOfTaps) {
  Open("Menu");
  // The cover claims every point of the screen. The test holds the shared pointer, and letting go
  // of it is what lifts the cover, so Input must not keep it alive by itself.
  auto ad = std::make_shared<const Input::PointerCover>([](Vec2) { return true; });
  input->SetPointerCover(ad);
  Enter();
  EXPECT_EQ(focus->Focused(), nullptr);
  EXPECT_EQ(game->scenes().ActiveSceneName(), "Menu");
  ad.reset();
  // One frame is needed for the focus to come back once the cover is gone.
  game->Step(1);
  EXPECT_EQ(Focused(), "Canvas/SafeArea/Column/PlayButton");
  // The same press that did nothing under the cover now starts the game, with 60 frames for the
  // scene change.
  Enter(60);
  EXPECT_EQ(game->scenes().ActiveSceneName(), "LevelSelection");
}

TEST_P(KeyboardMenus, InFlightTheKeysStayTheShipsAndBackPausesAndResumes) {
  Open("Gameplay2.0");
  // Injected without its release because steering is read while the key is down. Press would let
  // go before the frame ran.
  input->InjectKey(Key::Left, true);
  game->Step(2);
  EXPECT_EQ(focus->Focused(), nullptr);
  EXPECT_FALSE(focus->FrameShown());
  EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), -1) << "arrows steer";
  // Released before the next checks, or Left would still be held when the pause panel opens and
  // takes the keys.
  input->InjectKey(Key::Left, false);
  Enter(2);
  EXPECT_FLOAT_EQ(game->TimeScale(), 1.0f) << "Enter in flight presses nothing";

  // Two frames keep the check close to the press, so a second reaction to the same key would show
  // up as a closed panel.
  Back(2);
  ASSERT_TRUE(Shown("Canvas/PausePanel"));
  EXPECT_FLOAT_EQ(game->TimeScale(), 0.0f);
  EXPECT_EQ(Focused(), "Canvas/PausePanel/Card/Resume");
  Move(Key::Down);
  EXPECT_EQ(Focused(), "Canvas/PausePanel/Card/Restart");
  Back(2);
  EXPECT_FALSE(Shown("Canvas/PausePanel")) << "one press of back resumes once, not twice";
  game->Step(90);  // the 3-2-1 after a resume
  EXPECT_FLOAT_EQ(game->TimeScale(), 1.0f);

  // The panel was last closed with the focus on Restart, so finding Resume shows that the earlier
  // place is not remembered.
  Back(2);
  ASSERT_TRUE(Shown("Canvas/PausePanel"));
  EXPECT_EQ(Focused(), "Canvas/PausePanel/Card/Resume") << "a panel opened again opens on its main action";
  Enter(2);
  EXPECT_FALSE(Shown("Canvas/PausePanel"));
  game->Step(90);
  EXPECT_FLOAT_EQ(game->TimeScale(), 1.0f);
}

TEST_P(KeyboardMenus, TheClassicScreensGoBackAndPauseByTheSameKeys) {
  // Chosen before Open because the scenes and paths below differ from the other tests:
  // "Levelselection", "Gameplay", and levels numbered from Level0.
  game.UseEdition("classic");
  Open("Levelselection");
  EXPECT_EQ(Focused(), "Canvas/GalaxyPanel/BtnSelect");
  Enter();
  ASSERT_TRUE(Shown("Canvas/LevelPanel"));
  EXPECT_EQ(Focused(), "Canvas/LevelPanel/Level0");
  Move(Key::Down);
  // Two columns again, but counted from zero, so the control below Level0 is Level2.
  EXPECT_EQ(Focused(), "Canvas/LevelPanel/Level2");
  Back();
  EXPECT_FALSE(Shown("Canvas/LevelPanel"));
  EXPECT_EQ(Focused(), "Canvas/GalaxyPanel/BtnSelect");

  Open("Gameplay");
  EXPECT_EQ(focus->Focused(), nullptr) << "in flight nothing is framed";
  Back(2);
  ASSERT_TRUE(Shown("Canvas/Pause"));
  EXPECT_FLOAT_EQ(game->TimeScale(), 0.0f);
  EXPECT_EQ(Focused(), "Canvas/Pause/Card/Resume");
  Back(2);
  EXPECT_FALSE(Shown("Canvas/Pause"));
  // Time runs again within the two frames of Back. There is no countdown to wait for, unlike in
  // Gameplay2.0 above.
  EXPECT_FLOAT_EQ(game->TimeScale(), 1.0f);
}

TEST_P(KeyboardMenus, SidewaysKeysMoveAFocusedSliderAStepOfItsRange) {
  Open("Gameplay2.0");
  Back(2);
  auto* slider = game->Find("Canvas/PausePanel/Card/Sensitivity")->GetComponent<Slider>();
  // Walks down until the slider has the focus, without relying on its place in the panel. The
  // limit of ten moves turns an unreachable slider into a failed assertion instead of an endless
  // loop.
  for (int i = 0; i < 10 && focus->Focused() != slider; ++i) Move(Key::Down);
  ASSERT_EQ(focus->Focused(), slider);
  // One key press is worth a tenth of the range: a slider from 0 to 2 would move by 0.2. The
  // starting value must lie at least one step inside both ends for the checks below to hold.
  const float before = slider->Value(), step = (slider->maxValue - slider->minValue) * 0.1f;
  Move(Key::Right);
  EXPECT_NEAR(slider->Value(), before + step, 1e-4f);
  EXPECT_NEAR(Prefs(*game).GetFloat(game::keys::kGyroSensitivity, 0), before + step, 1e-4f) << "heard as a drag is";
  // Two moves left after one right end one step below the start, which tests the downward
  // direction as well as the way back.
  Move(Key::Left);
  Move(Key::Left);
  EXPECT_NEAR(slider->Value(), before - step, 1e-4f);
  EXPECT_EQ(focus->Focused(), slider) << "sideways keys stay on the slider";
  Enter(2);
  EXPECT_TRUE(Shown("Canvas/PausePanel")) << "Enter on a slider presses nothing";
}

// The left stick through SDL's own queue: a push past half its travel moves the focus once.
TEST(KeyboardMenusByStick, APushOfTheStickMovesTheFocusOnceAndALightOneNotAtAll) {
  testsupport::GameWorld game;
  // This test builds its own world because the events must come through the window's event source,
  // not from the Inject calls the fixture uses.
  game->AddService(std::make_unique<Input>())->SetEventSource(WindowEvents());
  auto* focus = game->AddService(std::make_unique<FocusNavigator>());
  // SDL's queue is shared by the whole process, so events left by anything earlier would otherwise
  // be read as input here.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  game->scenes().LoadNow("Menu");
  game->Step(3);
  // Pushes one axis event and reports the focus after two frames. The stick keeps its last value
  // between calls, as SDL reports axis changes rather than repeating a held position.
  auto stick = [&](Sint16 y) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    e.caxis.value = y;  // SDL's y grows downwards
    SDL_PushEvent(&e);
    game->Step(2);
    return focus->Focused() ? focus->Focused()->object().name : "";
  };
  ASSERT_EQ(focus->Focused()->object().name, "PlayButton");
  // Full travel is 32767, so 9000 is about 0.27 of it and 30000 about 0.92, on either side of the
  // half.
  EXPECT_EQ(stick(9000), "PlayButton") << "inside half the travel";
  EXPECT_EQ(stick(30000), "SettingsButton");
  EXPECT_EQ(stick(32000), "SettingsButton") << "held, not pushed again";
  // Returning to the centre moves nothing by itself but ends the push, so the next one counts as
  // new.
  EXPECT_EQ(stick(0), "SettingsButton");
  EXPECT_EQ(stick(-30000), "PlayButton");
}

// The suffix makes names such as KeysAndPad/KeyboardMenus.X/Gamepad. GoogleTest needs these
// suffixes to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(KeysAndPad, KeyboardMenus, ::testing::Values(Keys{"Keyboard", false}, Keys{"Gamepad", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
