// A relay hands its object's touches to another object's components, in the order its own
// components hear them, and to nobody while the receiver is inactive.
#include "PhysicsTestSupport.h"
#include "platform/physics/ColliderBounds.h"
#include "platform/physics/ContactRelay.h"

namespace physicstest {
namespace {

class Relay : public PhysicsTest {};

TEST_F(Relay, HandsOnContactsAndTriggersAsTheyBeginAndEnd) {
  Box("Floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
  Box("Zone", Vec3(0, 2, 0), Vec3(4, 1, 4), 0, true);
  RigidBody* ship = BoxBody("Ship", Vec3(0, 3, 0), Vec3(1, 0.5f, 1));
  SceneObject* controller = world.CreateObject("Controller");
  TouchLog* heard = Log(controller);
  Log(&ship->object());
  ship->object().AddComponent<ContactRelay>()->receiver = controller;
  world.Step(60);
  EXPECT_EQ(heard->enters, 1);
  EXPECT_EQ(heard->exits, 1);
  EXPECT_EQ(heard->begins, 1);
  EXPECT_EQ(heard->lastBegin.otherObject->name, "Floor");
  // Each touch reaches the ship's own listener first, then the controller's.
  const std::vector<std::string> order(journal.begin(), journal.begin() + 2);
  EXPECT_EQ(order, (std::vector<std::string>{"Ship:Enter:Zone", "Controller:Enter:Zone"}));
  controller->SetActive(false);
  ship->SetVelocity(Vec3(0, 6, 0));
  world.Step(40);
  EXPECT_EQ(heard->ends, 0) << "an inactive receiver hears nothing";
  controller->SetActive(true);
  ship->SetVelocity(Vec3(0, 6, 0));
  world.Step(10);
  EXPECT_EQ(heard->ends, 1);
}

TEST_F(Relay, WorldBoundsHoldTheShapeWhereItStandsScaledAndTurned) {
  SceneObject* box = Box("Box", Vec3(1, 2, 3), Vec3(2, 1, 4));
  box->transform().SetLocalScale(Vec3(1, 2, 1));
  box->transform().SetEulerAngles(Vec3(0, 90, 0));
  Bounds b = WorldBounds(*box->GetComponent<BoxCollider>());
  EXPECT_NEAR(glm::distance(b.center, Vec3(1, 2, 3)), 0, 1e-4f);
  EXPECT_NEAR(glm::distance(b.size, Vec3(4, 2, 2)), 0, 1e-4f);
  SceneObject* ball = world.CreateObject("Ball");
  ball->transform().SetPosition(Vec3(0, 1, 0));
  ball->transform().SetLocalScale(Vec3(1, 3, 1));
  auto* sphere = ball->AddComponent<SphereCollider>();
  sphere->SetRadius(0.5f);
  b = WorldBounds(*sphere);
  EXPECT_NEAR(glm::distance(b.size, Vec3(3)), 0, 1e-4f);
}

}  // namespace
}  // namespace physicstest
