// The input state: key edges on the right frames, axes, the mouse as touch 0, touch phases,
// tilt and the neutral input.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/World.h"
#include "platform/input/Input.h"

using namespace platform;

namespace {

// Injects keys, mouse buttons, touches and tilt straight into an Input, with no window or script,
// and checks what a game would read frame by frame. The usual cycle is inject, Step, read: the
// Step turns what was injected into edges and phases for that one frame, and the next Step moves
// them on. Tilt and the loss of the app are the exceptions and show without a Step. The fixture
// gives each test its own World and Input, while the last test builds a World without the service
// to see what Input::Current() falls back to.
class InputState : public ::testing::Test {
 protected:
  void SetUp() override {
    world.scenes().NewEmptyScene("T");
    input = world.AddService(std::make_unique<Input>());
  }
  // Bundles the three answers about a key so that one comparison checks them together. On the
  // frame of a press both down and held are true; on the frame of a release only up is.
  struct KeyRead {
    bool down, held, up;
    friend bool operator==(const KeyRead&, const KeyRead&) = default;
  };
  KeyRead Read(Key k) const { return {input->GetKeyDown(k), input->GetKey(k), input->GetKeyUp(k)}; }

  World world;
  Input* input = nullptr;
};

TEST_F(InputState, KeysGoDownAndUpOnTheFramesTheyHappen) {
  world.Step(1);
  EXPECT_EQ(Read(Key::Space), (KeyRead{false, false, false}));
  input->InjectKey(Key::Space, true);
  world.Step(1);
  EXPECT_EQ(Read(Key::Space), (KeyRead{true, true, false}));
  EXPECT_TRUE(input->AnyKeyDown());
  world.Step(1);
  EXPECT_EQ(Read(Key::Space), (KeyRead{false, true, false})) << "held, no longer new";
  input->InjectKey(Key::Space, true);  // a repeat changes nothing
  world.Step(1);
  EXPECT_EQ(Read(Key::Space), (KeyRead{false, true, false}));
  input->InjectKey(Key::Space, false);
  world.Step(1);
  EXPECT_EQ(Read(Key::Space), (KeyRead{false, false, true}));
  world.Step(1);
  EXPECT_EQ(Read(Key::Space), (KeyRead{false, false, false}));
  EXPECT_EQ(Read(Key::Enter), (KeyRead{false, false, false}));
}

TEST_F(InputState, AKeyTappedWithinOneFrameIsStillSeenDownThenUp) {
  // Both changes arrive before a single Step. The release is put off to the next frame, otherwise
  // the press would cancel out and the game would never see it.
  input->InjectKey(Key::Escape, true);
  input->InjectKey(Key::Escape, false);
  world.Step(1);
  EXPECT_EQ(Read(Key::Escape), (KeyRead{true, true, false}));
  world.Step(1);
  EXPECT_EQ(Read(Key::Escape), (KeyRead{false, false, true}));
}

TEST_F(InputState, HorizontalAxisComesFromArrowsLettersAndOverrides) {
  // Two keys for the same side do not add up (D and Right give 1, not 2), while opposite keys
  // cancel to 0. Against an override the value further from zero counts: -1 from Left beats 0.4.
  struct Case {
    std::vector<Key> held;
    std::optional<float> override;
    float expected;
  } cases[] = {
      {{}, {}, 0},
      {{Key::Left}, {}, -1},
      {{Key::Right}, {}, 1},
      {{Key::A}, {}, -1},
      {{Key::D, Key::Right}, {}, 1},
      {{Key::Left, Key::Right}, {}, 0},
      {{Key::Up, Key::W}, {}, 0},
      {{}, 0.4f, 0.4f},
      {{Key::Left}, 0.4f, -1},  // the stronger input wins
      {{}, -3.0f, -1},          // overrides keep to -1..1
  };
  for (const Case& c : cases) {
    for (Key k : c.held) input->InjectKey(k, true);
    if (c.override) input->SetAxisOverride("Horizontal", *c.override);
    world.Step(1);
    EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), c.expected) << "case with " << c.held.size() << " keys";
    // The same Input serves each case, so keys and override are undone here. The axis must be back
    // at 0 after one Step, with no easing out.
    for (Key k : c.held) input->InjectKey(k, false);
    input->ClearAxisOverride("Horizontal");
    world.Step(1);
    EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), 0);
  }
  input->InjectKey(Key::Up, true);
  world.Step(1);
  EXPECT_FLOAT_EQ(input->GetAxis("Vertical"), 1);
  // An axis name that is not known reads as 0 instead of raising an error.
  EXPECT_FLOAT_EQ(input->GetAxis("NoSuchAxis"), 0);
}

TEST_F(InputState, TheMouseButtonActsAsTouchZero) {
  input->InjectMouseButton(MouseButton::Left, true, Vec2(100, 200));
  world.Step(1);
  ASSERT_EQ(input->TouchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).fingerId, 0);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input->GetTouch(0).position, Vec2(100, 200));
  EXPECT_TRUE(input->GetMouseButtonDown(MouseButton::Left));

  // The touch follows the mouse while the button is held: from (100, 200) to (130, 180) is a delta
  // of (30, -20).
  input->InjectMousePosition({130, 180});
  world.Step(1);
  ASSERT_EQ(input->TouchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input->GetTouch(0).deltaPosition, Vec2(30, -20));

  // With nothing injected the touch stays but turns Stationary, and its delta goes back to zero
  // instead of repeating the last move.
  world.Step(1);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input->GetTouch(0).deltaPosition, Vec2(0, 0));

  // No position is given with the release, so the touch ends at the mouse's last known place.
  input->InjectMouseButton(MouseButton::Left, false);
  world.Step(1);
  ASSERT_EQ(input->TouchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input->GetTouch(0).position, Vec2(130, 180));
  EXPECT_TRUE(input->GetMouseButtonUp(MouseButton::Left));

  // An ended touch can be read for one frame and is then dropped, after which index 0 is out of
  // range and GetTouch throws.
  world.Step(1);
  EXPECT_EQ(input->TouchCount(), 0);
  EXPECT_THROW(input->GetTouch(0), std::out_of_range);

  input->mouseAsTouch = false;
  input->InjectMouseButton(MouseButton::Left, true);
  world.Step(1);
  EXPECT_TRUE(input->GetMouseButton(MouseButton::Left));
  EXPECT_EQ(input->TouchCount(), 0) << "only a mouse, not a touch, when the setting is off";
  EXPECT_FALSE(input->GetMouseButton(MouseButton::Right));
}

TEST_F(InputState, TouchesKeepTheirIdsAndAQuickTapShowsBothPhases) {
  input->InjectTouch(0, TouchPhase::Began, {10, 10});
  input->InjectTouch(1, TouchPhase::Began, {500, 10});
  world.Step(1);
  ASSERT_EQ(input->TouchCount(), 2);
  EXPECT_EQ(input->GetTouch(1).fingerId, 1);

  input->InjectTouch(0, TouchPhase::Ended, {10, 10});
  world.Step(1);
  ASSERT_EQ(input->TouchCount(), 2);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input->GetTouch(1).phase, TouchPhase::Stationary);
  // Finger 0 is dropped and finger 1 moves up to index 0. An index is only a place in this frame's
  // list, so follow a finger by its fingerId.
  world.Step(1);
  ASSERT_EQ(input->TouchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).fingerId, 1);

  // Down and up between two frames: Began in one frame, Ended in the next.
  input->InjectTouch(0, TouchPhase::Began, {12, 12});
  input->InjectTouch(0, TouchPhase::Ended, {12, 12});
  world.Step(1);
  ASSERT_EQ(input->TouchCount(), 2);
  // The new touch comes after the one still down, so finger 0 is now at index 1.
  EXPECT_EQ(input->GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(input->GetTouch(1).tapCount, 2) << "a second tap soon after the first, at the same place";
  world.Step(1);
  EXPECT_EQ(input->GetTouch(1).phase, TouchPhase::Ended);

  // By now the second tap is over and dropped, which puts finger 1 back at index 0.
  input->InjectTouch(1, TouchPhase::Canceled, {500, 10});
  world.Step(1);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(InputState, ATouchBegunOnACoverIsKeptFromTheGameForItsWholeLife) {
  // The cover: the top half of the screen.
  auto cover = std::make_shared<const Input::PointerCover>([](Vec2 p) { return p.y < 480; });
  // Input must not keep the cover alive by itself: the reset further down, on the test's own
  // pointer, is what ends it.
  input->SetPointerCover(cover);
  input->InjectTouch(0, TouchPhase::Began, {100, 100});
  input->InjectTouch(1, TouchPhase::Began, {100, 800});
  world.Step(1);
  // TouchCount and GetTouch leave out the covered touch, while AllTouches still lists both.
  ASSERT_EQ(input->TouchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).fingerId, 1);
  ASSERT_EQ(input->AllTouches().size(), 2u);
  EXPECT_EQ(input->AllTouches()[0].phase, TouchPhase::Began);

  // Dragged down off the cover, it is still the cover's.
  input->InjectTouch(0, TouchPhase::Moved, {100, 900});
  // Where the touch began decides, not where it is now: y = 900 is outside the cover, yet the game
  // still sees just one touch.
  world.Step(1);
  EXPECT_EQ(input->TouchCount(), 1);

  input->InjectTouch(0, TouchPhase::Ended, {100, 900});
  // One frame shows the end of the touch and the second drops it, so that finger 0 can begin
  // afresh below.
  world.Step(2);
  cover.reset();  // the cover's owner is gone: touches reach the game again
  input->InjectTouch(0, TouchPhase::Began, {100, 100});
  world.Step(1);
  // Finger 1 was never lifted, so it counts along with the new touch, which starts at a spot the
  // cover used to hold.
  EXPECT_EQ(input->TouchCount(), 2);
}

TEST_F(InputState, LosingTheAppLetsGoOfEverything) {
  input->InjectKey(Key::Right, true);
  input->InjectTouch(0, TouchPhase::Began, {10, 10});
  world.Step(2);
  // Pausing acts at once, with no Step between: the key is no longer held and the touch turns
  // Canceled. It stays readable until the next Step, so a game can still react to the cancel.
  world.SetApplicationPaused(true);
  EXPECT_FALSE(input->GetKey(Key::Right));
  ASSERT_EQ(input->TouchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Canceled);
  world.Step(1);
  EXPECT_EQ(input->TouchCount(), 0);
}

TEST_F(InputState, TiltIsScriptedOrZero) {
  EXPECT_EQ(input->Acceleration(), Vec3(0, 0, 0));
  input->SetAcceleration(Vec3(0.3f, -0.9f, -0.1f));
  EXPECT_EQ(input->Acceleration(), Vec3(0.3f, -0.9f, -0.1f));
  // An empty value takes the set tilt away, which reads as zero again.
  input->SetAcceleration(std::nullopt);
  EXPECT_EQ(input->Acceleration(), Vec3(0, 0, 0));
}

TEST(InputCurrent, IsNeutralWithoutAnInputService) {
  World world;
  world.scenes().NewEmptyScene("T");
  world.Step(1);
  // With no service added, Current() still gives an Input that can be asked: no keys, no touches
  // and axes at 0. Callers therefore need no null check, unlike with GetService.
  Input& neutral = Input::Current();
  EXPECT_EQ(world.GetService<Input>(), nullptr);
  EXPECT_FALSE(neutral.GetKey(Key::Space));
  EXPECT_EQ(neutral.TouchCount(), 0);
  EXPECT_FLOAT_EQ(neutral.GetAxis("Horizontal"), 0);

  // Adding the service is enough to make it the current one, without a Step.
  Input* real = world.AddService(std::make_unique<Input>());
  EXPECT_EQ(&Input::Current(), real);
}

}  // namespace
