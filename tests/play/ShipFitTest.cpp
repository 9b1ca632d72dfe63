// Every ship model, placed as the play scene places it, stays inside the carrier's collider
// and fills it: a wall standing at the collider's edge touches no part of the drawn ship, and a
// wall reaching a little way inside that edge cuts into it. What the player sees hit a wall is
// what the physics tests.
#include <gtest/gtest.h>

#include "platform/audio/AudioService.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/input/Input.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/MeshRenderer.h"
#include "play/GameplayManager.h"
#include "state/PrefKeys.h"
#include "support/GameWorld.h"

using namespace platform;

namespace {

// Every vertex of the drawn ship, in the carrier's own frame.
std::vector<Vec3> ShipPoints(SceneObject& carrier, SceneObject& ship) {
  std::vector<Vec3> points;
  for (auto* renderer : ship.GetComponentsInChildren<MeshRenderer>()) {
    Mat4 toCarrier = carrier.transform().WorldToLocal() * renderer->transform().LocalToWorld();
    for (const Vec3& p : renderer->DrawnMesh()->data.positions) points.push_back(Vec3(toCarrier * Vec4(p, 1)));
  }
  return points;
}

// How many points lie inside a wall whose face is `inset` inside the collider's face on `side`.
int PointsInWall(const std::vector<Vec3>& points, const BoxCollider& box, int axis, float sign, float inset) {
  float face = box.Center()[axis] + sign * (box.Size()[axis] / 2 - inset);
  int n = 0;
  for (const Vec3& p : points) n += sign * (p[axis] - face) > 1e-4f;
  return n;
}

TEST(ShipFit, EveryShipFillsTheCollidersSidesWithoutCrossingThem) {
  testsupport::GameWorld game;
  game->AddService(std::make_unique<Input>());
  game->AddService(std::make_unique<PhysicsWorld>());
  game->AddService(std::make_unique<AudioService>(std::make_unique<SilentAudioBackend>()));
  struct Side {
    const char* name;
    int axis;
    float sign;
    float reach;  // the ship comes at least this close to the face (0: it need not)
  } sides[] = {
      {"left", 0, -1, 0.1f},  {"right", 0, 1, 0.1f}, {"front", 2, 1, 0.1f},
      {"back", 2, -1, 0.15f}, {"top", 1, 1, 0},      {"bottom", 1, -1, 0},
  };
  for (int ship = 0; ship < 4; ++ship) {
    platform::Prefs(*game).SetInt(game::keys::kSelectedShipIndex, ship);
    game->scenes().LoadNow("Gameplay2.0");
    game->Step(1);
    auto* manager = game->FindFirstActive<game::GameplayManager>();
    ASSERT_EQ(manager->shipTemplates.size(), 4u);
    SceneObject* carrier = manager->planeObject.Get();
    SceneObject* model = manager->currentShipModel.Get();
    ASSERT_NE(model, nullptr);
    const BoxCollider* box = carrier->GetComponent<BoxCollider>();
    std::vector<Vec3> points = ShipPoints(*carrier, *model);
    ASSERT_GT(points.size(), 50u);
    for (const Side& side : sides) {
      EXPECT_EQ(PointsInWall(points, *box, side.axis, side.sign, 0), 0)
          << model->name << ": the drawn ship crosses the collider's " << side.name << " face";
      if (side.reach > 0) {
        EXPECT_GT(PointsInWall(points, *box, side.axis, side.sign, side.reach), 0)
            << model->name << ": the drawn ship stops short of the collider's " << side.name << " face";
      }
    }
  }
}

}  // namespace
