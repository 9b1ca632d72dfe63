// One physics step of a level-sized world: 150 static boxes (floor tiles, walls, blocks), 20
// obstacles that code slides or swings every step, one dynamic ship flown forward by code, and
// the ship's per-step questions: one ray down for the ground, one sphere overlap for the finish;
// with the heap allocations of a step.
#include <benchmark/benchmark.h>

#include "AllocationCount.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace {

using namespace platform;

// The ship sits on layer 0, outside the masks of both its queries, so the downward ray and the
// finish overlap cannot return its own box.
constexpr int kFloorLayer = 8;
constexpr int kWallLayer = 9;
constexpr int kFinishLayer = 10;
constexpr float kTrackLength = 200;

struct Level {
  World world;
  PhysicsWorld* physics = nullptr;
  std::vector<Transform*> movers;
  std::vector<Vec3> moverHomes;
  RigidBody* ship = nullptr;
  int step = 0;
  std::vector<Collider*> finishHits;

  SceneObject* Box(const char* name, Vec3 position, Vec3 size, int layer, bool trigger = false) {
    SceneObject* o = world.CreateObject(name);
    o->SetLayer(layer);
    o->transform().SetPosition(position);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return o;
  }

  Level() {
    world.scenes().NewEmptyScene("Bench");
    physics = world.AddService(std::make_unique<PhysicsWorld>());
    physics->SetGravity(Vec3(0, -20, 0));
    // 50 floor tiles, 50 side walls, 49 blocks and the finish line: 150 static colliders.
    for (int i = 0; i < 50; ++i) {
      float z = static_cast<float>(i) * 4;
      // Tiles are 4 deep and 4 apart, so they abut without gaps, with centres from z 0 to 196.
      Box("Tile", Vec3(0, -0.25f, z), Vec3(8, 0.5f, 4), kFloorLayer)->tag = "floor";
      // Walls alternate sides: odd i stands at x 4.25, even i at -4.25.
      Box("Wall", Vec3(i % 2 ? 4.25f : -4.25f, 1, z), Vec3(0.5f, 2, 4), kWallLayer);
    }
    for (int i = 0; i < 49; ++i) {
      // x cycles through -3 to 3 while z keeps growing: block 0 is at x -3, z 6, and block 8 at x
      // -2, z 38.
      float x = static_cast<float>(i % 7) - 3.0f;
      Box("Block", Vec3(x, 0.5f, 6.0f + static_cast<float>(i) * 4), Vec3(0.8f, 1, 0.8f), kWallLayer);
    }
    Box("Finish", Vec3(0, 1, kTrackLength - 2), Vec3(8, 2, 0.5f), kFinishLayer, true);
    // 20 obstacles moved by code every step.
    for (int i = 0; i < 20; ++i) {
      Vec3 home(0, 0.75f, 8.0f + static_cast<float>(i) * 9);
      SceneObject* o = Box("Mover", home, Vec3(1.5f, 1.5f, 0.5f), kWallLayer);
      movers.push_back(&o->transform());
      moverHomes.push_back(home);
    }
    SceneObject* s = Box("Ship", Vec3(0, 0.5f, 0), Vec3(1, 0.5f, 2), 0);
    ship = s->AddComponent<RigidBody>();
    ship->freezeRotation = {true, true, true};
    // The first step runs here, so whatever it sets up for the new colliders stays out of the
    // timed loop.
    physics->PhysicsStep(world, 0.02f);
  }

  void Step() {
    float t = static_cast<float>(step++) * 0.02f;
    for (size_t i = 0; i < movers.size(); ++i) {
      float phase = t * 2 + static_cast<float>(i);
      if (i % 2 == 0) {
        movers[i]->SetPosition(moverHomes[i] + Vec3(std::sin(phase) * 3, 0, 0));  // sliding
      } else {
        movers[i]->SetEulerAngles(Vec3(0, std::fmod(phase * 40, 360.0f), 0));  // swinging
      }
    }
    Transform& st = ship->transform();
    st.Translate(Vec3(0, 0, 0.3f), Space::World);
    if (st.Position().z > kTrackLength) st.SetPosition(Vec3(0, 0.6f, 0));
    physics->PhysicsStep(world, 0.02f);
    RaycastHit hit;
    benchmark::DoNotOptimize(physics->Raycast(st.Position(), Vec3(0, -1, 0), 2, LayerMask::Of({kFloorLayer}), &hit));
    physics->OverlapSphere(st.Position(), 0.4f, LayerMask::Of({kFinishLayer}), finishHits);
    benchmark::DoNotOptimize(finishHits.data());
  }
};

void PhysicsStepOfALevel(benchmark::State& state) {
  log::SetStderr(false);
  RegisterPhysicsTypes();
  Level level;
  // The first lap of the level allocates once: Bullet files the still boxes into its tree of
  // those that do not move and makes the obstacles code moves kinematic, and Bullet's and our
  // reused lists grow to fit every touch of the lap. What is counted is the steps after it, over
  // the finish line again, so the overlap query has something to report.
  constexpr int kLapSteps = static_cast<int>(kTrackLength / 0.3f) + 1;
  for (int i = 0; i < kLapSteps; ++i) level.Step();
  constexpr int kCountedSteps = 1000;
  allocation::count = 0;
  allocation::counting = true;
  for (int i = 0; i < kCountedSteps; ++i) level.Step();
  allocation::counting = false;
  state.counters["allocs/step"] = static_cast<double>(allocation::count) / kCountedSteps;
  for (auto _ : state) level.Step();
  state.counters["colliders"] = static_cast<double>(level.physics->ColliderCount());
}
BENCHMARK(PhysicsStepOfALevel)->Unit(benchmark::kMicrosecond);

// The two queries alone, on the same level between steps.
void ShipQueriesOfALevel(benchmark::State& state) {
  log::SetStderr(false);
  RegisterPhysicsTypes();
  Level level;
  for (int i = 0; i < 100; ++i) level.Step();
  Vec3 p = level.ship->transform().Position();
  for (auto _ : state) {
    RaycastHit hit;
    benchmark::DoNotOptimize(level.physics->Raycast(p, Vec3(0, -1, 0), 2, LayerMask::Of({kFloorLayer}), &hit));
    level.physics->OverlapSphere(p, 0.4f, LayerMask::Of({kFinishLayer}), level.finishHits);
    benchmark::DoNotOptimize(level.finishHits.data());
  }
}
BENCHMARK(ShipQueriesOfALevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
