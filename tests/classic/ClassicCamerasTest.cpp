// The classic cameras and the endless shake, on objects built in code: the follow camera riding
// with the ship's forward motion, the opening orbit and its handover, the shake's swing.
#include <gtest/gtest.h>

#include <cmath>

#include "classic/CameraFollow.h"
#include "classic/CameraOrbit.h"
#include "classic/ObjectShake.h"
#include "classic/PlaneMove.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "play/PlayerMovement.h"
#include "support/GameWorld.h"

namespace {

using platform::SceneObject;
using platform::Vec3;

// GoogleTest builds a new fixture for each test, so every test starts with its own world and no
// objects from another. Tests add objects with Make and then move time on by stepping the world;
// nothing changes between steps.
class ClassicCameras : public ::testing::Test {
 protected:
  SceneObject* Make(const std::string& name, Vec3 at = Vec3(0)) {
    SceneObject* o = game->CreateObject(name);
    o->transform().SetPosition(at);
    return o;
  }
  // Adding 0.5 before the cast rounds to the nearest frame: 1.48 / 0.02 may come out just under
  // 74, and plain truncation would then lose a frame.
  void Seconds(double s) { game->Step(static_cast<int>(s / 0.02 + 0.5), 0.02f); }
  testsupport::GameWorld game;
};

TEST_F(ClassicCameras, TheFollowCameraFindsPlayerAndKeepsPaceOnlyWhileTheShipFlies) {
  SceneObject* ship = Make("Player");
  auto* plane = ship->AddComponent<game::PlaneMove>();
  SceneObject* rig = Make("Rig", Vec3(0, 3, -6));
  auto* follow = rig->AddComponent<game::CameraFollow>();
  // The follow camera is given no ship by the test; it has found the one named Player by the end
  // of this first frame.
  game->Step(1);
  ASSERT_EQ(follow->objplanemove.Get(), plane);
  plane->movespeed = 3.5f;  // the ship stands still: only the camera's share is measured
  plane->SetEnabled(false);
  plane->SetEnabled(true);
  // Taken after the first frame, so the checks below measure only the movement from here on.
  const float z = rig->transform().Position().z, shipZ = ship->transform().Position().z;
  game->Step(1, 0.02f);
  // One frame at speed 3.5 covers 3.5 * 0.02 = 0.07.
  EXPECT_NEAR(rig->transform().Position().z - z, 0.07f, 1e-5f);
  EXPECT_NEAR(ship->transform().Position().z - shipZ, 0.07f, 1e-5f) << "the same distance as the ship";
  EXPECT_FLOAT_EQ(rig->transform().Position().y, 3);
  game->SetTimeScale(0);
  game->Step(5);
  EXPECT_NEAR(rig->transform().Position().z - z, 0.07f, 1e-5f) << "time stopped: the camera too";
  game->SetTimeScale(1);
  // The camera still holds its reference to the ship's component, so it has to notice that the
  // ship is inactive; five more frames at full pace would add 0.35.
  ship->SetActive(false);  // blown up at a wall
  game->Step(5);
  EXPECT_NEAR(rig->transform().Position().z - z, 0.07f, 1e-5f) << "the camera stays with the wreck";
}

TEST_F(ClassicCameras, WithoutAShipNamedPlayerTheFollowCameraStandsStill) {
  SceneObject* rig = Make("Rig");
  auto* follow = rig->AddComponent<game::CameraFollow>();
  game->Step(3);
  EXPECT_FALSE(follow->objplanemove);
  EXPECT_EQ(rig->transform().Position(), Vec3(0));
}

class Orbit : public ClassicCameras {
 protected:
  // Only wires the objects and takes no step, so a test can still change fields such as
  // orbitDuration before the first frame. Without withMovement, playerMovement is set to null.
  void Build(float startAngle, float endAngle, bool withMovement = true) {
    target = Make("Target", Vec3(2, 1, 5));
    main = Make("MainCamera", Vec3(2, 4, -3));
    main->transform().SetEulerAngles(Vec3(20, 0, 0));
    main->AddComponent<platform::Camera>();
    orbiter = Make("OrbitCamera");
    orbiter->AddComponent<platform::Camera>();
    // Starts inactive, so finding it active after one frame shows that the orbit switched it on.
    orbiter->SetActive(false);
    if (withMovement) movement = Make("Ship")->AddComponent<game::PlayerMovement>();
    orbit = Make("Orbit")->AddComponent<game::CameraOrbit>();
    orbit->target = target;
    orbit->mainCamera = main->GetComponent<platform::Camera>();
    orbit->orbitCamera = orbiter->GetComponent<platform::Camera>();
    orbit->playerMovement = movement;
    orbit->startAngle = startAngle;
    orbit->endAngle = endAngle;
  }
  SceneObject *target = nullptr, *main = nullptr, *orbiter = nullptr;
  game::PlayerMovement* movement = nullptr;
  game::CameraOrbit* orbit = nullptr;
};

TEST_F(Orbit, CirclesTheTargetAndHandsOverToTheMainCameraAfterTheGlide) {
  Build(0, 360);
  game->Step(1);
  EXPECT_TRUE(orbiter->ActiveSelf());
  EXPECT_FALSE(main->ActiveSelf());
  EXPECT_FALSE(movement->enabled());
  // The frame already stepped is taken off, which brings the orbit to 1.5 s.
  Seconds(1.5 - 0.02);
  const Vec3 p = orbiter->transform().Position();
  // Half of the 0 to 360 sweep is 180 degrees, so the camera is on the target's negative x side:
  // radius 10 and height 5 from the target at (2, 1, 5) give (-8, 6, 5).
  EXPECT_NEAR(p.x, 2 - 10, 1e-3f);
  EXPECT_NEAR(p.y, 1 + 5, 1e-3f);
  EXPECT_NEAR(p.z, 5, 1e-3f);
  const Vec3 looking = orbiter->transform().Forward();
  // The dot product of two unit vectors is 1 only when they point the same way, so the camera must
  // face the target.
  EXPECT_NEAR(glm::dot(looking, glm::normalize(target->transform().Position() - p)), 1, 1e-4f);
  // Now about 3.06 s in, just past the end of the orbit. The next two waits reach 3.92 s and 4.12
  // s, so the handover has to fall between them.
  Seconds(1.56);
  EXPECT_FALSE(orbit->isOrbiting);
  EXPECT_FALSE(movement->enabled()) << "still held during the glide";
  Seconds(0.86);
  EXPECT_FALSE(movement->enabled());
  Seconds(0.2);
  EXPECT_TRUE(movement->enabled());
  EXPECT_TRUE(main->ActiveSelf());
  EXPECT_FALSE(orbiter->ActiveSelf());
  // The glide must end exactly where the main camera stands, or the picture would jump at the
  // switch.
  EXPECT_NEAR(glm::distance(orbiter->transform().Position(), main->transform().Position()), 0, 1e-3f);
}

TEST_F(Orbit, EqualAnglesHoldTheCameraInOnePlaceAndNoMovementIsStillHandedOver) {
  Build(90, 90, false);
  // 200 frames are 4 s at 0.02 s each, longer than the orbit; the loop leaves as soon as the orbit
  // ends, before the position check, because the glide then moves the camera.
  for (int i = 0; i < 200; ++i) {
    game->Step(1);
    if (!orbit->isOrbiting) break;
    const Vec3 p = orbiter->transform().Position();
    // At 90 degrees the radius lies along z: the target (2, 1, 5) plus (0, 5, 10).
    ASSERT_NEAR(glm::distance(p, Vec3(2, 6, 15)), 0, 1e-3f) << "frame " << i;
  }
  Seconds(1.2);
  EXPECT_TRUE(main->ActiveSelf());
  EXPECT_FALSE(orbiter->ActiveSelf());
}

TEST_F(Orbit, ANonPositiveDurationEndsTheOrbitAtOnce) {
  Build(0, 360);
  orbit->orbitDuration = 0;
  game->Step(2);
  EXPECT_FALSE(orbit->isOrbiting);
  // A skipped orbit still goes through the glide, so movement comes back only after this wait.
  Seconds(1.2);
  EXPECT_TRUE(movement->enabled());
}

TEST_F(ClassicCameras, AShakeSwingsItsCoordinateBetweenItsStartAndTargetForEver) {
  SceneObject* o = Make("Bob", Vec3(1, 0.5f, 3));
  auto* shake = o->AddComponent<game::ObjectShake>();
  shake->moveDirection = "y";
  shake->moveTo = 2;
  shake->speed = 1;
  const Vec3 start = o->transform().LocalPosition();
  // The delay is left at its default, and the shake must not have moved after this first second.
  // Each leg then takes one second: y is 2 at 2 s, 1.25 at 2.5 s and 0.5 again at 3 s. The
  // tolerance of 0.05 allows for one frame of travel, 1.5 * 0.02 = 0.03.
  Seconds(1);
  EXPECT_NEAR(o->transform().LocalPosition().y, start.y, 0.05f) << "waits for its delay";
  Seconds(1);
  EXPECT_NEAR(o->transform().LocalPosition().y, 2, 0.05f);
  Seconds(0.5);
  EXPECT_NEAR(o->transform().LocalPosition().y, (2 + start.y) / 2, 0.05f) << "constant speed on the way back";
  Seconds(0.5);
  EXPECT_NEAR(o->transform().LocalPosition().y, start.y, 0.05f);
  // Ten seconds are five full swings of two seconds, so y is back at its start.
  Seconds(10);
  EXPECT_NEAR(o->transform().LocalPosition().y, start.y, 0.05f) << "and so on";
  EXPECT_FLOAT_EQ(o->transform().LocalPosition().x, 1);
  EXPECT_FLOAT_EQ(o->transform().LocalPosition().z, 3);
  shake->stopAnim(*o);
  const float y = o->transform().LocalPosition().y;
  // A running shake would move 0.75 in this time.
  Seconds(0.5);
  EXPECT_FLOAT_EQ(o->transform().LocalPosition().y, y);
}

TEST_F(ClassicCameras, ALoopingTurnStartsOverAndAnUnknownDirectionIsReported) {
  SceneObject* o = Make("Turn");
  auto* shake = o->AddComponent<game::ObjectShake>();
  shake->moveDirection = "z";
  shake->moveTo = 40;
  shake->speed = 1;
  shake->delay = 0;
  shake->loopType = game::looptype::loop;
  shake->objectType = game::objecttype::rotate;
  Seconds(0.5);
  EXPECT_NEAR(o->transform().LocalEulerAngles().z, 20, 1);
  // 1.1 s in total: one full turn to 40 degrees, then 0.1 s of the next, which gives 4. A swing
  // that came back instead of starting over would be at 36.
  Seconds(0.6);
  EXPECT_NEAR(o->transform().LocalEulerAngles().z, 4, 1.5f) << "back to the start and on again";
  // Must exist before the step, since the bad direction is reported during that frame.
  platform::LogCapture log;
  SceneObject* lost = Make("Lost");
  auto* wrong = lost->AddComponent<game::ObjectShake>();
  wrong->moveDirection = "w";
  game->Step(1);
  EXPECT_TRUE(log.Has("moveDirection 'w' is not x, y or z"));
}

}  // namespace
