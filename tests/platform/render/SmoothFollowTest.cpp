// The trailing camera mount: its place behind and above the target, its smoothing, its stillness.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/SmoothFollow.h"

using namespace platform;

namespace {

// Checks a camera mount that trails a target: it stands 10 units behind and 5 above, turned to
// face it. The fixture puts a ship at (1, 2, 3) and gives a second object the follow component;
// the tests then turn, remove or destroy the ship, step the world and read the mount's place. The
// mount moves only while frames run, so each change needs a step before it shows.
class Follow : public ::testing::Test {
 protected:
  void SetUp() override {
    world.scenes().NewEmptyScene("Test");
    ship = world.CreateObject("ship");
    ship->transform().SetPosition({1, 2, 3});
    mount = world.CreateObject("camera")->AddComponent<SmoothFollow>();
    mount->target = ship;
  }
  Vec3 Place() const { return mount->transform().Position(); }
  void ExpectLooksAtTheShip() const {
    // Both vectors have length 1, so a dot product of 1 means they point the same way.
    Vec3 toShip = glm::normalize(ship->transform().Position() - Place());
    EXPECT_NEAR(glm::dot(mount->transform().Forward(), toShip), 1, 1e-4f);
  }
  World world;
  SceneObject* ship = nullptr;
  SmoothFollow* mount = nullptr;
};

TEST_F(Follow, WithoutDampingItStandsBehindAndAboveTheTargetsHeading) {
  // Zero damping means no smoothing: the mount reaches its place within a single frame.
  mount->heightDamping = mount->rotationDamping = 0;
  struct Case {
    float yaw;
    Vec3 place;
  };
  // At yaw 90 the ship heads along +X, so behind it is 1 - 10 = -9 in x, while z stays 3 and the
  // height is 2 + 5 = 7.
  for (const Case& c : {Case{0, {1, 7, -7}}, Case{90, {-9, 7, 3}}, Case{180, {1, 7, 13}}}) {
    ship->transform().SetEulerAngles({0, c.yaw, 0});
    world.Step(1);
    EXPECT_NEAR(glm::distance(Place(), c.place), 0, 1e-3f) << c.yaw;
    ExpectLooksAtTheShip();
  }
}

TEST_F(Follow, HeadingAndHeightCatchUpSmoothlyAndHoldStillAtTimeScaleZero) {
  mount->transform().SetPosition({1, 2, -7});  // level with the ship, behind it
  world.Step(1);
  const float firstHeight = Place().y;
  // The height starts at 2 and aims for 7; one damped frame must end strictly between them.
  EXPECT_GT(firstHeight, 2);
  EXPECT_LT(firstHeight, 7);

  ship->transform().SetEulerAngles({0, 90, 0});
  world.Step(1);
  const float yaw = mount->transform().EulerAngles().y;
  EXPECT_GT(yaw, 1);
  EXPECT_LT(yaw, 45);

  world.SetTimeScale(0);
  const Vec3 frozen = Place();
  world.Step(20);
  EXPECT_NEAR(glm::distance(Place(), frozen), 0, 1e-4f);

  world.SetTimeScale(1);
  // Six seconds of frames, enough for the damped approach to close to within the tolerance.
  world.Step(300);
  EXPECT_NEAR(glm::distance(Place(), Vec3(-9, 7, 3)), 0, 1e-2f);
  ExpectLooksAtTheShip();
}

TEST_F(Follow, WithoutATargetItStaysWhereItIs) {
  mount->target = nullptr;
  mount->transform().SetPosition({4, 4, 4});
  world.Step(10);
  EXPECT_EQ(Place(), Vec3(4, 4, 4));
  mount->target = ship;
  // The target is destroyed while still assigned, and no frame has run since the assignment, so
  // the mount must not have moved at all.
  world.Destroy(ship);
  world.Step(10);
  EXPECT_EQ(Place(), Vec3(4, 4, 4));
}

}  // namespace
