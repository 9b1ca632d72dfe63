// Cost and heap allocations of the touch framework's per-frame step with ten fingers moving
// over receiving objects (found by rectangle and by physics ray), after a few thousand frames.
// "allocs/frame" counts what the observer's step allocates (expected 0); "frameAllocs/frame"
// counts the engine frame before it (input step and physics included; the bench's own finger
// injection excluded), for comparison.
#include <benchmark/benchmark.h>

#include <cmath>

#include "AllocationCount.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "touch/DragObserver.h"
#include "touch/ObserverCollider.h"

namespace {

using platform::Vec2;
using platform::Vec3;

constexpr int kFingers = 10;

struct Lab {
  platform::World world;
  platform::Input* input = nullptr;
  game::DragObserver* observer = nullptr;
  int events = 0;
  void Count(game::ObserverTouch&) { ++events; }

  Lab() {
    platform::Screen::Set(1080, 1920);
    world.scenes().NewEmptyScene("TouchBench");
    world.time().fixedFrameDelta = 1.0f / 60.0f;
    input = world.AddService(std::make_unique<platform::Input>(platform::InputOptions{.mouseAsTouch = false}));
    world.AddService(std::make_unique<platform::PhysicsWorld>());
    platform::SceneObject* eye = world.CreateObject("Camera");
    eye->transform().SetPosition({0, 0, -10});
    auto* cam = eye->AddComponent<platform::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 9.6f;
    observer = world.CreateObject("Observer")->AddComponent<game::DragObserver>();
    observer->Cam = cam;
    observer->LayerMask = platform::LayerMask::All();
    observer->UsePhysics = true;
    observer->SetEnabled(false);  // stepped by hand below, so its step alone can be counted
    for (int i = 0; i < 6; ++i) {
      platform::SceneObject* o = world.CreateObject("R" + std::to_string(i));
      o->transform().SetPosition({-4.0f + 1.6f * static_cast<float>(i), 0, static_cast<float>(i % 3)});
      if (i % 2) o->AddComponent<platform::BoxCollider>();
      auto* c = o->AddComponent<game::ObserverCollider>();
      c->ColliderSize = i % 2 ? Vec3(0) : Vec3(1.5f, 8, 0);
      for (game::TouchEvent* e : {&c->TouchDown, &c->BeginMove, &c->Moving, &c->EndMove, &c->TouchUp}) {
        *e += game::Bound<&Lab::Count>(this);
      }
    }
    observer->NCMoving += game::Bound<&Lab::Count>(this);
    world.Step(1);
    for (int f = 0; f < kFingers; ++f) input->InjectTouch(f, platform::TouchPhase::Began, Finger(f, 0));
    Frame();
    for (int n = 1; n < 3000; ++n) Frame(n);  // warm up: every buffer at its size
  }
  static Vec2 Finger(int f, int frame) {
    const float a = 0.05f * static_cast<float>(frame) + static_cast<float>(f);
    return {540 + 380 * std::cos(a) + static_cast<float>(f), 960 + 700 * std::sin(a * 0.7f)};
  }
  void Frame(int n = 0) {
    for (int f = 0; f < kFingers; ++f) input->InjectTouch(f, platform::TouchPhase::Moved, Finger(f, n));
    world.Step(1);
    observer->Update();
  }
};

void TouchFrameTenFingers(benchmark::State& state) {
  platform::log::SetStderr(false);
  Lab lab;
  long stepAllocs = 0, frameAllocs = 0, frames = 0;
  int n = 3000;
  for (auto _ : state) {
    for (int f = 0; f < kFingers; ++f) lab.input->InjectTouch(f, platform::TouchPhase::Moved, Lab::Finger(f, n));
    allocation::count = 0;
    allocation::counting = true;
    lab.world.Step(1);
    allocation::counting = false;
    frameAllocs += allocation::count;
    allocation::count = 0;
    allocation::counting = true;
    lab.observer->Update();
    allocation::counting = false;
    stepAllocs += allocation::count;
    ++frames;
    ++n;
  }
  state.counters["allocs/frame"] = static_cast<double>(stepAllocs) / static_cast<double>(frames);
  state.counters["frameAllocs/frame"] = static_cast<double>(frameAllocs) / static_cast<double>(frames);
  state.counters["events/frame"] = static_cast<double>(lab.events) / static_cast<double>(frames + 3000);
}

// The observer's step alone, with the same ten fingers, each frame's input already built.
void TouchStepTenFingers(benchmark::State& state) {
  platform::log::SetStderr(false);
  Lab lab;
  int n = 3000;
  for (auto _ : state) {
    state.PauseTiming();
    for (int f = 0; f < kFingers; ++f) lab.input->InjectTouch(f, platform::TouchPhase::Moved, Lab::Finger(f, n++));
    lab.world.Step(1);
    state.ResumeTiming();
    lab.observer->Update();
  }
}

}  // namespace

BENCHMARK(TouchFrameTenFingers)->Unit(benchmark::kMicrosecond);
BENCHMARK(TouchStepTenFingers)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
