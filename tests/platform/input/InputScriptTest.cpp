// Input timelines: events on the right frames and moments, clicks on widgets found by name,
// and the errors a wrong file gets.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTypes.h"

using namespace platform;

namespace {

// Feeds JSON timelines to Input as scripts, steps the World frame by frame and compares what
// Input, or the buttons on a canvas, report with the expected frames. Tests that play a timeline
// load it before the first Step, so that Step is frame 0. Other tests only parse or load scripts
// and check the errors or the event count. The screen is fixed at 1080 x 1920 because touch
// fractions and widget positions are worked out against it. The screen size and the current draw
// list are shared state, so both are reset after each test.
class InputScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterUiTypes();
    Screen::Set(1080, 1920);
    world.scenes().NewEmptyScene("T");
    input = world.AddService(std::make_unique<Input>());
  }
  void TearDown() override {
    Screen::Set(540, 960);
    DrawList2D::Current().Clear();
  }
  void Play(const char* json) { input->LoadScript(InputScript::Parse(nlohmann::json::parse(json), "test")); }

  World world;
  Input* input = nullptr;
};

TEST_F(InputScripts, KeysGoDownAndUpOnTheFramesNamed) {
  // Key names match in either case, as "Right" and "right" show. A keyPress releases itself after
  // its "frames": pressed on frame 7 with 2 frames, it is down on 7, held on 8 and up on 9.
  Play(R"({"events": [
      {"frame": 2, "type": "keyDown", "key": "Right"},
      {"frame": 5, "type": "keyUp", "key": "right"},
      {"frame": 7, "type": "keyPress", "key": "Space", "frames": 2}]})");
  std::string right, space;  // per frame: D down, H held, U up, . nothing
  for (int frame = 0; frame < 11; ++frame) {
    world.Step(1);
    // The edges are asked first because a key that has just gone down also counts as held, so
    // testing GetKey first would hide every D.
    auto mark = [&](Key k) {
      return input->GetKeyDown(k) ? 'D' : input->GetKeyUp(k) ? 'U' : input->GetKey(k) ? 'H' : '.';
    };
    right += mark(Key::Right);
    space += mark(Key::Space);
  }
  EXPECT_EQ(right, "..DHHU.....");
  EXPECT_EQ(space, ".......DHU.");
  EXPECT_EQ(input->Script()->Remaining(), 0u);
}

TEST_F(InputScripts, GamepadButtonsArePressedLikeKeys) {
  // Start gets no keyUp, so it must still read as held when the loop ends.
  Play(R"({"events": [{"frame": 1, "type": "keyPress", "pad": "b", "frames": 2},
                      {"frame": 2, "type": "keyDown", "pad": "Start"}]})");
  std::string b, start;
  for (int frame = 0; frame < 5; ++frame) {
    world.Step(1);
    auto mark = [&](PadButton p) {
      return input->GetPadButtonDown(p) ? 'D' : input->GetPadButtonUp(p) ? 'U' : input->GetPadButton(p) ? 'H' : '.';
    };
    b += mark(PadButton::B);
    start += mark(PadButton::Start);
  }
  EXPECT_EQ(b, ".DHU.");
  EXPECT_EQ(start, "..DHH");
  EXPECT_FALSE(input->GetKey(Key::B)) << "a pad's B is not the keyboard's";
}

TEST_F(InputScripts, TheAxisIsHeldFromItsMomentUntilChanged) {
  Play(R"([{"time": 0.1, "type": "axis", "name": "Horizontal", "value": 1},
           {"time": 0.2, "type": "axis", "name": "Horizontal", "value": -0.5},
           {"time": 0.3, "type": "axis", "name": "Horizontal", "value": 0}])");
  std::vector<float> seen;
  for (int frame = 0; frame < 16; ++frame) {
    // A timed event shows in the frame whose end reaches its time: 0.1 s is the end of frame 4
    // (0.02 * 5), 0.2 s of frame 9 and 0.3 s of frame 14. That gives the runs of five in the
    // expected list.
    world.Step(1, 0.02f);  // frame n ends 0.02 * (n + 1) s after the start
    seen.push_back(input->GetAxis("Horizontal"));
  }
  std::vector<float> expected = {0, 0, 0, 0, 1, 1, 1, 1, 1, -0.5f, -0.5f, -0.5f, -0.5f, -0.5f, 0, 0};
  EXPECT_EQ(seen, expected);
}

TEST_F(InputScripts, TouchesByFractionAndTiltFollowTheTimeline) {
  // The fraction is taken of the 1080 x 1920 screen, so [0.5, 0.25] is the pixel (540, 480). The
  // touchEnd names no place and ends where the last move left the touch. A null acceleration takes
  // the scripted tilt away again.
  Play(R"([{"frame": 1, "type": "touchBegin", "fraction": [0.5, 0.25]},
           {"frame": 2, "type": "touchMove", "position": [600, 500]},
           {"frame": 3, "type": "touchEnd"},
           {"frame": 3, "type": "tilt", "acceleration": [0.5, -0.8, 0]},
           {"frame": 5, "type": "tilt", "acceleration": null}])");
  // Two steps run frames 0 and 1, which leaves the touch in its first frame.
  world.Step(2);
  ASSERT_EQ(input->TouchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).position, Vec2(540, 480));
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Began);
  world.Step(1);
  // The move is measured from the place of the frame before: (600, 500) - (540, 480) = (60, 20).
  EXPECT_EQ(input->GetTouch(0).deltaPosition, Vec2(60, 20));
  world.Step(1);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input->GetTouch(0).position, Vec2(600, 500));
  EXPECT_EQ(input->Acceleration(), Vec3(0.5f, -0.8f, 0));
  world.Step(2);
  EXPECT_EQ(input->TouchCount(), 0);
  EXPECT_EQ(input->Acceleration(), Vec3(0, 0, 0));
}

TEST_F(InputScripts, AClickByNameGoesThroughTheSameHitTestAsAFinger) {
  Canvas* canvas = ui::MakeCanvas(world, "Canvas");
  Transform* menu = &ui::MakeRect(world, "Menu", &canvas->transform(), {0, 0}, {1080, 1920})->transform();
  Button* play = ui::MakeButton(world, "PlayButton", menu, {0, 200}, {400, 160}, "Play");
  Button* quit = ui::MakeButton(world, "QuitButton", menu, {0, -200}, {400, 160}, "Quit");
  // A button hidden under another: a click on it lands on the one on top.
  Button* covered = ui::MakeButton(world, "Covered", menu, {0, 600}, {400, 160});
  // Cover has the same parent, place and size as Covered and is made after it, which puts it on
  // top.
  Button* cover = ui::MakeButton(world, "Cover", menu, {0, 600}, {400, 160});

  // A target can be a bare name or a path such as Menu/QuitButton. Without "frames" the click is
  // let go on the next frame; with 3 it goes down on frame 6 and up on frame 9.
  Play(R"([{"frame": 3, "type": "click", "target": "PlayButton"},
           {"frame": 6, "type": "click", "target": "Menu/QuitButton", "frames": 3},
           {"frame": 12, "type": "click", "target": "Covered"},
           {"frame": 14, "type": "click", "target": "Nowhere"}])");
  std::vector<int> playAt, quitAt;
  // The capture must be alive before the loop, since the warning about the unknown target comes
  // while the frames run, not when the script is loaded.
  LogCapture log;
  for (int frame = 0; frame < 16; ++frame) {
    // Counts are read before and after each step, so a rise tells the exact frame on which the
    // click landed.
    int p = play->ClickCount(), q = quit->ClickCount();
    world.Step(1);
    if (play->ClickCount() > p) playAt.push_back(frame);
    if (quit->ClickCount() > q) quitAt.push_back(frame);
  }
  EXPECT_EQ(playAt, std::vector<int>{4}) << "down on frame 3, up (the click) on frame 4";
  EXPECT_EQ(quitAt, std::vector<int>{9});
  EXPECT_EQ(cover->ClickCount(), 1);
  EXPECT_EQ(covered->ClickCount(), 0);
  // A target that is not found costs one warning, and the run goes on without an exception.
  EXPECT_EQ(log.Count(LogLevel::Warning, "'Nowhere'"), 1);
}

TEST_F(InputScripts, WrongFilesAreRefusedWithTheEventAtFault) {
  // Each complaint is only a part of the expected message, so the wording around it may change
  // freely. Messages about an event number the events from 0.
  struct Case {
    const char* json;
    const char* complaint;
  } cases[] = {
      {R"({"things": []})", "no \"events\""},
      {R"([{"type": "keyDown", "key": "A"}])", "event 0: needs exactly one of"},
      {R"([{"frame": 1, "time": 2, "type": "keyDown", "key": "A"}])", "exactly one of"},
      {R"([{"frame": 1, "type": "keyDown", "key": "A"}, {"frame": 1, "type": "jump"}])",
       "event 1: unknown type 'jump'"},
      {R"([{"frame": 1, "type": "keyDown", "key": "Hyper"}])", "unknown key 'Hyper'"},
      {R"([{"frame": 1, "type": "keyPress", "pad": "Turbo"}])", "unknown pad button 'Turbo'"},
      {R"([{"frame": -1, "type": "keyDown", "key": "A"}])", "'frame'"},
      {R"([{"frame": 1, "type": "keyPress", "key": "A", "frames": 0}])", "'frames'"},
      {R"([{"frame": 1, "type": "touchBegin"}])", "needs a \"position\""},
      {R"([{"frame": 1, "type": "touchMove", "position": [1]}])", "two numbers"},
      {R"([{"frame": 1, "type": "axis", "name": "Sideways", "value": 1}])", "unknown axis"},
      {R"([{"frame": 1, "type": "click"}])", "\"target\""},
      {R"([{"frame": 1, "type": "tilt", "acceleration": [1, 2]}])", "three numbers"},
  };
  for (const Case& c : cases) {
    try {
      InputScript::Parse(nlohmann::json::parse(c.json), "bad.json");
      // Reached only if Parse did not throw. ADD_FAILURE records the failure without leaving the
      // loop, so the remaining cases still run.
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const InputScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.complaint), std::string::npos) << e.what();
      // The name given to Parse must be in the message too, so that the reader knows which file is
      // wrong.
      EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(input->LoadScriptFile("/nonexistent/input.json"), InputScriptError);
}

TEST_F(InputScripts, TheExampleFileIsValid) {
  InputScript script = InputScript::Load(std::string(QUORVEL_FIXTURES) + "/input/example_input.json");
  // No frame has run yet, so Remaining is the number of events in the whole file.
  EXPECT_EQ(script.Remaining(), 12u);

  const std::string broken = ::testing::TempDir() + "/broken_input.json";
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before Load reads it. The JSON is cut off on purpose: a syntax error must come out as
  // InputScriptError, as a bad event does.
  std::ofstream(broken) << "{\"events\": [";
  EXPECT_THROW(InputScript::Load(broken), InputScriptError);
}

}  // namespace
