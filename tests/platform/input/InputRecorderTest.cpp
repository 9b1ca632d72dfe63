// Recorded input played back: a timeline written by the recorder, fed to a fresh input through
// the input script, gives every frame the same keys, edges, axes, touches and tilt as the live
// frames it was written from, also when the recording starts late in a World's life.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/render/Screen.h"

using namespace platform;

namespace {

// What the game can read of one frame's input, as text to compare.
std::string StateOf(const Input& in) {
  std::ostringstream s;
  for (Key k : {Key::Space, Key::Left, Key::Right, Key::Escape}) {
    s << KeyName(k) << in.GetKey(k) << in.GetKeyDown(k) << in.GetKeyUp(k) << ' ';
  }
  s << "h" << in.GetAxis("Horizontal") << " v" << in.GetAxis("Vertical");
  const Vec3 g = in.Acceleration();
  s << " g" << g.x << ',' << g.y << ',' << g.z;
  for (const Touch& t : in.Touches()) {
    s << " t" << t.fingerId << ':' << static_cast<int>(t.phase) << '@' << t.position.x << ',' << t.position.y;
  }
  return s.str();
}

// A World with nothing in it but input.
struct InputWorld {
  InputWorld() { world.scenes().NewEmptyScene("T"); }
  World world;
  Input* input = world.AddService(std::make_unique<Input>());
};

using Live = std::function<void(Input&, int frame)>;

// Frame by frame: what `live` does to an input, and the state that gives.
std::vector<std::string> PlayLive(const Live& live, int frames, InputRecorder& recorder, float dt) {
  InputWorld w;
  World& world = w.world;
  Input* input = w.input;
  world.Step(7, dt);  // the run begins some frames into the World's life
  std::vector<std::string> states;
  for (int f = 0; f < frames; ++f) {
    live(*input, f);
    world.Step(1, dt);
    recorder.Sample(*input, dt);
    states.push_back(StateOf(*input));
  }
  return states;
}

std::vector<std::string> Replay(const nlohmann::json& timeline, int frames) {
  InputWorld w;
  World& world = w.world;
  Input* input = w.input;
  world.Step(3, 0.02f);
  InputScript script = InputScript::Parse(timeline, "recording");
  script.StartAtFrame(world.time().frameCount);
  input->LoadScript(std::move(script));
  std::vector<std::string> states;
  for (int f = 0; f < frames; ++f) {
    world.Step(1, 0.02f);
    states.push_back(StateOf(*input));
  }
  return states;
}

TEST(InputRecorder, APlaybackGivesEveryFrameTheSameInput) {
  Screen::Set(1080, 1920);
  const struct {
    const char* what;
    Live live;
  } cases[] = {
      {"keys held, pressed and let go within one frame",
       [](Input& in, int f) {
         if (f == 1) in.InjectKey(Key::Right, true);
         if (f == 6) in.InjectKey(Key::Right, false);
         if (f == 3) {
           in.InjectKey(Key::Space, true);
           in.InjectKey(Key::Space, false);
         }
         if (f == 8) in.InjectKey(Key::Escape, true);
       }},
      {"axis values and tilt",
       [](Input& in, int f) {
         in.SetAxisOverride("Horizontal", 0.1f * static_cast<float>(f % 5) - 0.37f);
         if (f == 4) in.SetAcceleration(Vec3(0.3f, -0.9f, -0.2f));
         if (f == 9) in.ClearAxisOverride("Horizontal");
       }},
      {"touches that begin, move and end, one within a single frame",
       [](Input& in, int f) {
         if (f == 2) in.InjectTouch(0, TouchPhase::Began, {540, 960});
         if (f == 4) in.InjectTouch(0, TouchPhase::Moved, {600, 1000});
         if (f == 6) in.InjectTouch(0, TouchPhase::Ended, {600, 1000});
         if (f == 7) {
           in.InjectTouch(3, TouchPhase::Began, {108, 192});
           in.InjectTouch(3, TouchPhase::Ended, {108, 192});
         }
       }},
  };
  for (const auto& c : cases) {
    InputRecorder recorder;
    const auto live = PlayLive(c.live, 12, recorder, 0.02f);
    EXPECT_EQ(recorder.Frames(), 12u);
    const nlohmann::json timeline = recorder.ToJson();
    EXPECT_EQ(Replay(timeline, 12), live) << c.what << "\n" << timeline.dump(1);
    // Written straight out, the text is the library's own for the same values (files stay the same).
    std::string text;
    recorder.AppendJson(text);
    EXPECT_EQ(text, timeline.dump()) << c.what;
    EXPECT_EQ(InputRecorder::DeltasOf(timeline, 12), std::vector<float>{0.02f}) << "one for every frame";
  }
  Screen::Set(540, 960);
}

TEST(InputRecorder, AKeyHeldFromBeforeTheRunNeverGoesDownInTheReplay) {
  InputRecorder recorder;
  InputWorld w;
  World& world = w.world;
  Input* input = w.input;
  input->InjectKey(Key::Space, true);
  input->InjectKey(Key::Right, true);
  world.Step(2, 0.02f);
  for (int f = 0; f < 4; ++f) {
    if (f == 2) input->InjectKey(Key::Right, false);
    world.Step(1, 0.02f);
    recorder.Sample(*input, 0.02f);
  }
  const auto states = Replay(recorder.ToJson(), 4);
  for (const std::string& state : states) EXPECT_NE(state.find("Space000"), std::string::npos) << state;
  EXPECT_NE(states[0].find("h1 "), std::string::npos) << "its steering is kept: " << states[0];
  EXPECT_NE(states[2].find("h0 "), std::string::npos) << states[2];
}

TEST(InputRecorder, KeepsOnlyChangesAndEveryFramesLength) {
  InputRecorder recorder;
  InputWorld w;
  World& world = w.world;
  Input* input = w.input;
  input->InjectKey(Key::Left, true);
  // Lengths that repeat for some frames, then change, then come back.
  const std::vector<float> deltas{0.016f, 0.02f, 0.02f, 0.033f, 0.033f, 0.033f, 0.02f};
  for (float dt : deltas) {
    world.Step(1, dt);
    recorder.Sample(*input, dt);
  }
  const nlohmann::json timeline = recorder.ToJson();
  std::string text;
  recorder.AppendJson(text);
  EXPECT_EQ(text, timeline.dump()) << "a delta for each frame, written as the library writes them";
  // The tilt it began with, the key and the axis it moved: nothing more for the held frames.
  EXPECT_EQ(timeline["events"].size(), 3u) << timeline.dump();
  EXPECT_EQ(InputRecorder::DeltasOf(timeline, deltas.size()), deltas);
  EXPECT_THROW(InputRecorder::DeltasOf(timeline, deltas.size() + 1), InputScriptError);
  EXPECT_THROW(InputRecorder::DeltasOf({{"frameDelta", 0}}, 4), InputScriptError);
  EXPECT_THROW(InputRecorder::DeltasOf({{"deltas", {0.02, -1.0}}}, 2), InputScriptError);
}

}  // namespace
