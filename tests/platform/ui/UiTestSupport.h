// A World with input and a portrait screen for the user-interface tests, and finger helpers.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTypes.h"

namespace uitest {

inline platform::Vec2 Centre(const platform::Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

class UiWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::RegisterUiTypes();
    platform::Screen::Set(1080, 1920);
    platform::DrawList2D::Current().Clear();
    world.scenes().NewEmptyScene("T");
    input = world.AddService(std::make_unique<platform::Input>());
  }
  void TearDown() override {
    platform::Screen::Set(540, 960);
    platform::DrawList2D::Current().Clear();
  }

  // A finger down at `at`, held for one frame, then up at `release` (default: where it went down).
  void Tap(platform::Vec2 at, std::optional<platform::Vec2> release = std::nullopt) {
    input->InjectTouch(0, platform::TouchPhase::Began, at);
    world.Step(1);
    if (release) {
      input->InjectTouch(0, platform::TouchPhase::Moved, *release);
      world.Step(1);
    }
    input->InjectTouch(0, platform::TouchPhase::Ended, release.value_or(at));
    world.Step(1);
  }
  void Tap(const platform::UiRect& r) { Tap(Centre(r.ScreenRect())); }

  platform::World world;
  platform::Input* input = nullptr;
};

}  // namespace uitest
