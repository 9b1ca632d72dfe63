// Glides: a world position and a turn the shortest way over a time, then one completion call.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/tween/Glide.h"

using namespace platform;

namespace {

// Checks glides, which take a transform to a world position or rotation over a time in seconds and
// then call back. The camera hangs under a rig that is both moved and turned, so a glide that
// mistook world values for local ones would end in the wrong place. Each test starts a glide,
// steps the world at 50 frames to the second and counts the callbacks in arrivals.
class Glides : public ::testing::Test {
 protected:
  void SetUp() override {
    world.scenes().NewEmptyScene("Test");
    parent = world.CreateObject("rig");
    parent->transform().SetPosition({0, 50, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    camera = &world.CreateObject("camera", &parent->transform())->transform();
  }
  World world;
  SceneObject* parent = nullptr;
  Transform* camera = nullptr;
  int arrivals = 0;
};

TEST_F(Glides, MoveReachesTheWorldPositionAndCallsBackOnce) {
  glide::Move(*camera, {3, 4, 5}, 1, [this] { ++arrivals; });
  world.Step(25);
  const Vec3 halfWay = camera->Position();
  // The camera starts at the rig's place, (0, 50, 0), so the middle in y is (50 + 4) / 2 = 27.
  EXPECT_NEAR(glm::distance(halfWay, Vec3(1.5f, 27, 2.5f)), 0, 1e-3f);  // gentle at both ends: halfway at half time
  EXPECT_EQ(arrivals, 0);
  world.Step(25);
  EXPECT_NEAR(glm::distance(camera->Position(), Vec3(3, 4, 5)), 0, 1e-4f);
  EXPECT_EQ(arrivals, 1);
  // Runs on past the end to show that the callback does not come again.
  world.Step(25);
  EXPECT_EQ(arrivals, 1);
}

TEST_F(Glides, RotateTakesTheShortestWayToWorldAnglesAndCallsBackOnce) {
  camera->SetEulerAngles({0, 350, 0});
  glide::Rotate(*camera, {20, 10, 0}, 1, [this] { ++arrivals; });
  float largestYawStep = 0;
  Quat before = camera->Rotation();
  for (int i = 0; i < 50; ++i) {
    world.Step(1);
    // From yaw 350 to 10 is 20 degrees forwards. The long way round, 340 degrees in 50 frames,
    // would average 6.8 a frame and break the limit below.
    largestYawStep = std::max(largestYawStep, AngleBetween(before, camera->Rotation()));
    before = camera->Rotation();
  }
  EXPECT_LT(AngleBetween(camera->Rotation(), FromEuler({20, 10, 0})), 0.01f);
  EXPECT_LT(largestYawStep, 1.5f);  // under 30 degrees in all, not the long way round
  EXPECT_EQ(arrivals, 1);
}

TEST_F(Glides, ACompletionMayStartTheNextGlideAndADestroyedObjectNeverCallsBack) {
  // Each glide takes 25 frames, so 50 frames are just enough for both if the second starts without
  // losing one.
  glide::Move(*camera, {0, 0, 10}, 0.5f, [this] {
    ++arrivals;
    glide::Move(*camera, {0, 0, 20}, 0.5f, [this] { ++arrivals; });
  });
  world.Step(50);
  EXPECT_NEAR(camera->Position().z, 20, 1e-4f);
  EXPECT_EQ(arrivals, 2);

  glide::Rotate(*camera, {0, 180, 0}, 1, [this] { ++arrivals; });
  world.Step(10);
  // Destroys the rig, and with it the camera, a fifth of the way into the turn. The camera pointer
  // must not be used from here on.
  world.Destroy(parent);
  world.Step(50);
  EXPECT_EQ(arrivals, 2);
}

}  // namespace
