// A World for the touch framework's tests: input, physics, an orthographic camera looking along
// +z at 100 pixels per world unit on a 1080 x 1920 screen (pixel (540, 960) is the origin), a
// drag observer, helpers that place touch-receiving objects and move fingers, and a recorder of
// the events they raise.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "support/GameWorld.h"
#include "touch/DragObserver.h"
#include "touch/ObserverCollider.h"

namespace touchtest {

using platform::Vec2;
using platform::Vec3;

// Collects "<what>:<finger>" for every event it watches.
class EventLog {
 public:
  void Watch(game::TouchEvent& event, const std::string& what) {
    tags_.push_back({this, what});
    event += game::Delegate<game::ObserverTouch&>::With(
        &tags_.back(), +[](Tag& tag, game::ObserverTouch& t) {
          tag.log->lines.push_back(tag.what + ":" + std::to_string(t.FingerId));
        });
  }
  void WatchAll(game::ObserverCollider& c, const std::string& prefix) {
    Watch(c.TouchDown, prefix + "down");
    Watch(c.BeginMove, prefix + "begin");
    Watch(c.Moving, prefix + "moving");
    Watch(c.EndMove, prefix + "end");
    Watch(c.TouchUp, prefix + "up");
  }
  void WatchNC(game::DragObserver& o) {
    Watch(o.NCTouchDown, "NCdown");
    Watch(o.NCBeginMove, "NCbegin");
    Watch(o.NCMoving, "NCmoving");
    Watch(o.NCEndMove, "NCend");
    Watch(o.NCTouchUp, "NCup");
  }
  std::vector<std::string> lines;

 private:
  struct Tag {
    EventLog* log;
    std::string what;
  };
  std::deque<Tag> tags_;
};

class TouchWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Screen::Set(1080, 1920);
    game->scenes().NewEmptyScene("Touch");
    input = game->AddService(std::make_unique<platform::Input>(platform::InputOptions{.mouseAsTouch = false}));
    physics = game->AddService(std::make_unique<platform::PhysicsWorld>());
    platform::SceneObject* eye = game->CreateObject("Camera");
    eye->transform().SetPosition({0, 0, -10});
    camera = eye->AddComponent<platform::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 9.6f;
    observer = game->CreateObject("Observer")->AddComponent<game::DragObserver>();
    observer->Cam = camera;
    observer->LayerMask = platform::LayerMask::All();
    game->Step(1);
  }
  void TearDown() override { platform::Screen::Set(540, 960); }

  static Vec2 Pixel(float x, float y) { return {540 + 100 * x, 960 - 100 * y}; }

  // A registered touch-receiving object of `size` world units centred at `at`.
  game::ObserverCollider* Receiver(const std::string& name, Vec3 at, Vec2 size = {2, 2}) {
    platform::SceneObject* o = game->CreateObject(name);
    o->transform().SetPosition(at);
    auto* c = o->AddComponent<game::ObserverCollider>();
    c->ColliderSize = Vec3(size.x, size.y, 0);
    game->Step(1);
    return c;
  }

  // Finger events at world points; each call runs one frame.
  void Down(int finger, float x, float y) { Touch(finger, platform::TouchPhase::Began, x, y); }
  void Move(int finger, float x, float y) { Touch(finger, platform::TouchPhase::Moved, x, y); }
  void Up(int finger, float x, float y) { Touch(finger, platform::TouchPhase::Ended, x, y); }
  void Cancel(int finger, float x, float y) { Touch(finger, platform::TouchPhase::Canceled, x, y); }
  void Touch(int finger, platform::TouchPhase phase, float x, float y) {
    input->InjectTouch(finger, phase, Pixel(x, y));
    game->Step(1);
  }

  testsupport::GameWorld game;
  platform::Input* input = nullptr;
  platform::PhysicsWorld* physics = nullptr;
  platform::Camera* camera = nullptr;
  game::DragObserver* observer = nullptr;
  EventLog events;
};

}  // namespace touchtest
