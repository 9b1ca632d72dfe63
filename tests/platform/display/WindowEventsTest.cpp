// The display module's event queue as the input's source: real SDL events through SDL's own queue
// (no window needed for these) reach Input through its public calls.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/World.h"
#include "platform/display/Display.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"

using namespace platform;

namespace {

// Pushes hand-built SDL events into SDL's queue, steps the World so that Input drains them, then
// checks what Input and the World report. The fixture wires this path before each test: Input is
// added as a service and WindowEvents() becomes its source. Nothing is read until a Step, so
// events pushed together land in the same frame. The screen size is shared beyond one test and is
// put back afterwards.
class SdlEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    world.scenes().NewEmptyScene("T");
    input = world.AddService(std::make_unique<Input>());
    input->SetEventSource(WindowEvents());
    // SDL's queue outlives a single test, so leftovers from an earlier one would otherwise arrive
    // in this test's first Step.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override { Screen::Set(540, 960); }
  static void PushKey(SDL_Scancode code, bool down, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // SDL_PushEvent gives 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on error. A failed ASSERT leaves only this helper, and the test goes on.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  World world;
  Input* input = nullptr;
};

TEST_F(SdlEvents, KeysQuitAndTheFullscreenShortcuts) {
  int toggles = 0;
  input->onToggleFullscreen = [&] { ++toggles; };
  PushKey(SDL_SCANCODE_LEFT, true);
  PushKey(SDL_SCANCODE_F11, true);
  world.Step(1);
  EXPECT_TRUE(input->GetKeyDown(Key::Left));
  EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), -1);
  EXPECT_EQ(toggles, 1);

  // Alt is carried in the event's own modifier field, so no separate Alt key press is needed for
  // the shortcut.
  PushKey(SDL_SCANCODE_RETURN, true, KMOD_LALT);
  PushKey(SDL_SCANCODE_LEFT, false);
  world.Step(1);
  EXPECT_EQ(toggles, 2);
  EXPECT_TRUE(input->GetKeyUp(Key::Left));
  EXPECT_FALSE(world.QuitRequested());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  world.Step(1);
  EXPECT_TRUE(world.QuitRequested());
}

TEST_F(SdlEvents, GamepadButtonsGoDownAndUpAndATakenPressIsGoneForLaterReaders) {
  auto push = [](Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  };
  push(SDL_CONTROLLER_BUTTON_A, true);
  push(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  PushKey(SDL_SCANCODE_ESCAPE, true);
  world.Step(1);
  EXPECT_TRUE(input->GetPadButtonDown(PadButton::A));
  EXPECT_TRUE(input->GetPadButton(PadButton::Down));
  EXPECT_FALSE(input->GetPadButton(PadButton::B));
  // Taking a press clears its down edge but not the held state, and a second take of the same
  // press fails.
  EXPECT_TRUE(input->TakeKeyDown(Key::Escape));
  EXPECT_TRUE(input->TakePadButtonDown(PadButton::A));
  EXPECT_FALSE(input->GetKeyDown(Key::Escape)) << "taken: later readers see no press";
  EXPECT_TRUE(input->GetKey(Key::Escape)) << "but the key is still held";
  EXPECT_FALSE(input->TakePadButtonDown(PadButton::A));
  push(SDL_CONTROLLER_BUTTON_A, false);
  world.Step(1);
  EXPECT_TRUE(input->GetPadButtonUp(PadButton::A));
  EXPECT_TRUE(input->GetPadButton(PadButton::Down));
}

TEST_F(SdlEvents, FingersBecomeTouchesInPixelsAndAreNotDoubledByTheirMouseEcho) {
  // Finger positions are fractions of the screen: 0.25 * 1080 = 270 and 0.5 * 1920 = 960. The echo
  // below sits on that same pixel.
  Screen::Set(1080, 1920);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.touchId = 7;
  finger.tfinger.fingerId = 3;
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.5f;
  SDL_PushEvent(&finger);
  SDL_Event echo{};  // what SDL sends for the same finger as a mouse
  echo.type = SDL_MOUSEBUTTONDOWN;
  echo.button.which = SDL_TOUCH_MOUSEID;
  echo.button.button = SDL_BUTTON_LEFT;
  echo.button.x = 270;
  echo.button.y = 960;
  SDL_PushEvent(&echo);
  world.Step(1);
  ASSERT_EQ(input->TouchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).position, Vec2(270, 960));
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(input->GetMouseButton(MouseButton::Left)) << "taps still read as the mouse button";
  EXPECT_FALSE(input->MousePresent());

  // The touch and finger ids stay in the reused event, which ties this release to the touch begun
  // above.
  finger.type = SDL_FINGERUP;
  SDL_PushEvent(&finger);
  world.Step(1);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);
}

}  // namespace
