// Touch calls: landing, resting, leaving, triggers, and receivers that switch things off.
#include <cmath>

#include "PhysicsTestSupport.h"

namespace physicstest {
namespace {

using PhysicsContacts = PhysicsTest;

TEST_F(PhysicsContacts, BodyLandsOnABoxRestsAndTouchesOnceUntilLiftedAway) {
  SceneObject* floor = Box("Floor", Vec3(0, 0, 0), Vec3(10, 1, 10));
  RigidBody* crate = BoxBody("Crate", Vec3(0, 3, 0), Vec3(1, 1, 1));
  TouchLog* crateLog = Log(&crate->object());
  TouchLog* floorLog = Log(floor);

  world.Step(150);
  // Rests on the top face (y = 0.5) with its half height of 0.5 above it.
  EXPECT_NEAR(crate->transform().Position().y, 1.0f, 0.03f);
  EXPECT_NEAR(glm::length(crate->Velocity()), 0.0f, 0.05f);
  EXPECT_EQ(crateLog->begins, 1);
  EXPECT_EQ(floorLog->begins, 1);
  EXPECT_EQ(crateLog->ends, 0);
  // The landing reports the speed it came down with (about 20 * sqrt(2 * 1.5 / 20) = 7.7).
  EXPECT_GT(crateLog->lastBegin.relativeVelocity.y, -9.0f);
  EXPECT_LT(crateLog->lastBegin.relativeVelocity.y, -6.0f);
  EXPECT_GT(crateLog->lastBegin.normal.y, 0.9f);  // pushes the crate up, out of the floor
  EXPECT_EQ(crateLog->lastBegin.other, floor->GetComponent<BoxCollider>());
  EXPECT_EQ(crateLog->lastBegin.otherBody, nullptr);

  crate->SetVelocity(Vec3(0));
  crate->useGravity = false;
  crate->transform().SetPosition(Vec3(0, 4, 0));
  world.Step(5);
  EXPECT_EQ(crateLog->ends, 1);
  EXPECT_EQ(floorLog->ends, 1);
  // The floor was made first, so its side hears each change first.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"Floor:Begin:Crate", "Crate:Begin:Floor", "Floor:End:Crate", "Crate:End:Floor"}));
}

TEST_F(PhysicsContacts, TriggerIsEnteredOnceAndLeftOnce) {
  SceneObject* gate = Box("Gate", Vec3(0, 0, 5), Vec3(4, 4, 1), 0, true);
  RigidBody* ship = BoxBody("Ship", Vec3(0, 0, 0), Vec3(1, 0.5f, 1));
  ship->useGravity = false;
  ship->SetVelocity(Vec3(0, 0, 10));
  TouchLog* shipLog = Log(&ship->object());
  Log(gate);

  world.Step(100);  // 20 units: through the gate and well past it
  EXPECT_GT(ship->transform().Position().z, 15.0f);
  EXPECT_NEAR(ship->Velocity().z, 10.0f, 1e-3f);  // a trigger does not slow it
  EXPECT_EQ(journal,
            (std::vector<std::string>{"Gate:Enter:Ship", "Ship:Enter:Gate", "Gate:Exit:Ship", "Ship:Exit:Gate"}));
  EXPECT_EQ(shipLog->begins + shipLog->ends, 0);
}

TEST_F(PhysicsContacts, ChildCollidersReportToTheirObjectAndToTheBodysObject) {
  Box("Floor", Vec3(0, 0, 0), Vec3(10, 1, 10));
  SceneObject* ship = world.CreateObject("Ship");
  ship->transform().SetPosition(Vec3(0, 2, 0));
  ship->AddComponent<RigidBody>()->freezeRotation = {true, true, true};
  SceneObject* hull = world.CreateObject("Hull", &ship->transform());
  hull->transform().SetLocalPosition(Vec3(0, -0.5f, 0));
  hull->AddComponent<BoxCollider>()->SetSize(Vec3(1, 0.5f, 2));
  TouchLog* shipLog = Log(ship);
  TouchLog* hullLog = Log(hull);

  world.Step(100);
  EXPECT_EQ(shipLog->begins, 1);
  EXPECT_EQ(hullLog->begins, 1);
  EXPECT_EQ(shipLog->lastBegin.collider, hull->GetComponent<BoxCollider>());
  // The hull's bottom (0.75 below the ship) rests on the floor's top at 0.5.
  EXPECT_NEAR(ship->transform().Position().y, 1.25f, 0.03f);
  EXPECT_EQ(hull->GetComponent<BoxCollider>()->AttachedBody(), ship->GetComponent<RigidBody>());
}

TEST_F(PhysicsContacts, TriggerRidingOnABodyFindsWhatTheBodyNears) {
  SceneObject* wall = Box("Wall", Vec3(0, 0, 10), Vec3(6, 6, 0.5f));
  RigidBody* ship = BoxBody("Ship", Vec3(0, 0, 0), Vec3(1, 0.5f, 1));
  ship->useGravity = false;
  ship->SetVelocity(Vec3(0, 0, 5));
  SceneObject* sensor = world.CreateObject("Sensor", &ship->transform());
  auto* ball = sensor->AddComponent<SphereCollider>();
  ball->SetRadius(5);
  ball->SetTrigger(true);
  TouchLog* shipLog = Log(&ship->object());
  TouchLog* sensorLog = Log(sensor);
  Log(wall);

  world.Step(50);  // 5 units on: the sensor's edge has reached the wall at 9.75, the hull has not
  EXPECT_EQ(sensorLog->enters, 1);
  EXPECT_EQ(shipLog->enters, 1);  // the body's object hears its child's touches too
  EXPECT_EQ(shipLog->begins, 0);
  // The collider's own object hears before its body's object.
  EXPECT_EQ(journal, (std::vector<std::string>{"Wall:Enter:Sensor", "Sensor:Enter:Wall", "Ship:Enter:Wall"}));
  EXPECT_EQ(ball->AttachedBody(), ship);
  // It follows the body, and never touches its own body.
  EXPECT_EQ(physics->OverlapSphere(Vec3(0, 0, 7.5f), 0.1f, LayerMask::All()), std::vector<Collider*>{ball});
}

// Picks itself up: deactivates its own object in the first trigger call it gets.
class Pickup : public Component {
 public:
  bool destroy = false;
  void OnTriggerEnter(Collider&) override {
    if (destroy) {
      world().Destroy(&object());
    } else {
      object().SetActive(false);
    }
  }
};

struct PickupCase {
  bool destroy;
  std::vector<std::string> heard;
};

class PickupCases : public PhysicsTest, public ::testing::WithParamInterface<PickupCase> {};

TEST_P(PickupCases, PickupRemovingItselfDuringItsCallEndsTheTouchOnce) {
  RigidBody* ship = BoxBody("Ship", Vec3(0, 0, 0), Vec3(1, 0.5f, 1));
  ship->useGravity = false;
  ship->SetVelocity(Vec3(0, 0, 10));
  SceneObject* coin = Box("Coin", Vec3(0, 0, 3), Vec3(0.5f, 0.5f, 0.5f), 0, true);
  coin->AddComponent<Pickup>()->destroy = GetParam().destroy;
  Log(coin);  // after Pickup: switched off before its turn comes
  Log(&ship->object());

  world.Step(60);
  EXPECT_EQ(journal, GetParam().heard);
  EXPECT_GT(ship->transform().Position().z, 5.0f);
  EXPECT_TRUE(physics->OverlapSphere(Vec3(0, 0, 3), 1, LayerMask::All()).empty());
}

// Switched off, the coin's exit reaches the ship after the calls already under way; destroyed,
// the touch just stops.
INSTANTIATE_TEST_SUITE_P(Cases, PickupCases,
                         ::testing::Values(PickupCase{false, {"Ship:Enter:Coin", "Ship:Exit:Coin"}},
                                           PickupCase{true, {"Ship:Enter:Coin"}}));

TEST_F(PhysicsContacts, DeactivatingARestingBodyEndsItsContactAtOnceForTheOtherSide) {
  SceneObject* floor = Box("Floor", Vec3(0, 0, 0), Vec3(10, 1, 10));
  RigidBody* crate = BoxBody("Crate", Vec3(0, 1.2f, 0), Vec3(1, 1, 1));
  TouchLog* floorLog = Log(floor);
  world.Step(30);
  ASSERT_EQ(floorLog->begins, 1);

  crate->object().SetActive(false);
  EXPECT_EQ(floorLog->ends, 1);  // at once, not a step later
  world.Step(5);
  EXPECT_EQ(floorLog->ends, 1);

  crate->object().SetActive(true);
  world.Step(5);
  EXPECT_EQ(floorLog->begins, 2);
}

// Destroys the other side in its first contact call.
class Crusher : public Component {
 public:
  void OnContactBegin(const Contact& c) override { world().Destroy(c.otherObject); }
};

TEST_F(PhysicsContacts, ReceiverDestroyingTheOtherObjectStopsItsCallsButNotThoseOfOthers) {
  SceneObject* floor = Box("Floor", Vec3(0, 0, 0), Vec3(10, 1, 10));
  floor->AddComponent<Crusher>();
  TouchLog* floorLog = Log(floor);
  RigidBody* crate = BoxBody("Crate", Vec3(0, 1.5f, 0), Vec3(1, 1, 1));
  Log(&crate->object());
  Handle<SceneObject> crateHandle(&crate->object());

  world.Step(40);
  EXPECT_FALSE(crateHandle);
  // The crate was already inactive when its turn came, and destroyed touches end silently.
  EXPECT_EQ(floorLog->begins, 1);
  EXPECT_EQ(floorLog->ends, 0);
  EXPECT_EQ(journal, (std::vector<std::string>{"Floor:Begin:Crate"}));
}

TEST_F(PhysicsContacts, TouchesNeedABodyOnOneSide) {
  // A static trigger around a static box, and an obstacle moved by code through a trigger.
  SceneObject* zone = Box("Zone", Vec3(0, 0, 0), Vec3(4, 4, 4), 0, true);
  Box("Rock", Vec3(0, 0, 0), Vec3(1, 1, 1));
  SceneObject* slider = Box("Slider", Vec3(-5, 0, 0), Vec3(1, 1, 1));
  TouchLog* zoneLog = Log(zone);
  for (int i = 0; i < 50; ++i) {
    slider->transform().Translate(Vec3(0.2f, 0, 0), Space::World);
    world.Step(1);
  }
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(zoneLog->enters, 0);
}

}  // namespace
}  // namespace physicstest
