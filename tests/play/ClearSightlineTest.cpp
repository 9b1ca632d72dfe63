// The view from the play camera to the ship, on a shipped level with rings over the track: a ring
// the ship has just flown under is not drawn while it is between the two, over the camera, and is
// drawn again once it is behind the camera; what can be touched is never hidden.
#include <gtest/gtest.h>

#include "platform/physics/Collider.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/MeshRenderer.h"
#include "play/ClearSightline.h"
#include "play/PlayerMovement.h"
#include "state/PrefKeys.h"
#include "support/GameWorld.h"

using namespace platform;

namespace {

class Sightline : public ::testing::Test {
 protected:
  void SetUp() override {
    game.AddPlayServices();
    Prefs(*game).SetInt(game::keys::kSelectedLevelIndex, 3);  // three rings over its track
    game->scenes().LoadNow("Gameplay2.0");
    game->Step(1);
    carrier = game->Find("ShipCarrier");
    ring = game->Find("G0L3")->transform().Find("Ring3")->Object().GetComponent<MeshRenderer>();
    ASSERT_TRUE(carrier && ring);
    // The ship is put where the test needs it, through whatever walls stand between.
    carrier->GetComponent<game::PlayerMovement>()->wallLayer = LayerMask{};
  }
  // The ship flown to `z` under the ring's line, the camera following it there.
  void FlyTo(float z) {
    const Vec3 r = ring->object().transform().Position();
    carrier->transform().SetPosition(Vec3(r.x, 0.05f, z));
    game->Step(3);
  }

  testsupport::GameWorld game;
  SceneObject* carrier = nullptr;
  MeshRenderer* ring = nullptr;
};

TEST_F(Sightline, ARingBetweenCameraAndShipIsNotDrawnUntilItIsOutOfTheWay) {
  const float ringZ = ring->object().transform().Position().z;
  auto* camera = game->FindFirstActive<game::ClearSightline>();
  ASSERT_NE(camera, nullptr);
  FlyTo(ringZ - 2);
  EXPECT_TRUE(ring->enabled()) << "a ring ahead of the ship hides nothing";
  FlyTo(ringZ + 2.5f);
  ASSERT_TRUE(carrier->ActiveInHierarchy());
  ASSERT_LT(camera->transform().Position().z, ringZ) << "the ring is between the camera and the ship";
  ASSERT_GT(camera->transform().Position().z, ringZ - 4);
  EXPECT_FALSE(ring->enabled());
  // Nothing that can be touched goes, and no drawn scenery stays in the way.
  const Vec3 eye = camera->transform().Position(), ship = carrier->transform().Position() + Vec3(0, 0.25f, 0);
  for (MeshRenderer* r : game->FindAllActive<MeshRenderer>()) {
    if (r->object().GetComponentInParent<Collider>()) {
      EXPECT_TRUE(r->enabled()) << r->object().name;
    } else if (r->enabled() && r->WorldBounds().Min().y > carrier->transform().Position().y + 0.3f &&
               !r->object().transform().IsChildOf(carrier->transform())) {
      EXPECT_FALSE(game::ClearSightline::InTheWay(r->WorldBounds(), eye, ship, camera->radius)) << r->object().name;
      EXPECT_FALSE(game::ClearSightline::InTheWay(r->WorldBounds(), eye, eye, camera->nearClearance))
          << r->object().name;
    }
  }
  FlyTo(ringZ + 12);
  EXPECT_TRUE(ring->enabled()) << "drawn again once it is behind the camera";
}

}  // namespace
