// Bodies moving: under gravity, moved by code, pushed by moving obstacles, fast ones against thin
// walls, and the same run twice.
#include <cstring>

#include "PhysicsTestSupport.h"

namespace physicstest {
namespace {

using PhysicsMotion = PhysicsTest;

// Slides its object by a fixed amount before every physics step, as game code would.
class Slide : public Component {
 public:
  // In world units per physics step. World.Step(50) covers one second, so 0.1 here comes to 5
  // units a second.
  Vec3 perStep{0, 0, 0};
  // Moving in world space keeps the direction fixed however the object is turned. RunScene relies
  // on this, since its sliding steps are tilted about z.
  void FixedUpdate() override { transform().Translate(perStep, Space::World); }
};

// Moves its object by a fixed amount every frame, in the frame's update.
class Drive : public Component {
 public:
  // In world units per Update. The expectations below count on one Update for each step asked of
  // World.Step: 50 of them at 0.3 give 15 units.
  Vec3 perFrame{0, 0, 0};
  void Update() override { transform().Translate(perFrame, Space::World); }
};

// One way of moving the body by code. The name becomes the test's suffix through the lambda at the
// instantiation, so it must be unique and made only of characters gtest accepts in a test name.
struct CodeMoveCase {
  const char* name;
  bool parentMoves;  // the ship's way: a parent flies forward, the body on it slides sideways
};

class CodeMoves : public PhysicsTest, public ::testing::WithParamInterface<CodeMoveCase> {};

// Compares the moved body with an untouched twin, because the exact height after a second depends
// on how the steps are integrated. The twin stands 100 units away in x, so the two can't touch.
TEST_P(CodeMoves, BodyMovedByCodeFallsAsIfItWereNotMoved) {
  RigidBody* moved = BoxBody("Moved", Vec3(0, 50, 0), Vec3(1, 1, 1));
  RigidBody* still = BoxBody("Still", Vec3(100, 50, 0), Vec3(1, 1, 1));
  moved->object().AddComponent<Slide>()->perStep = Vec3(0.1f, 0, 0);
  // Both branches carry the body 0.3 along z per frame, so one set of expectations serves both
  // cases. With the parent, Slide writes the body's own transform while Drive changes only the
  // rig's, and the two movements have to add up.
  if (GetParam().parentMoves) {
    SceneObject* rig = world.CreateObject("Rig");
    moved->transform().SetParent(&rig->transform());
    rig->AddComponent<Drive>()->perFrame = Vec3(0, 0, 0.3f);
  } else {
    moved->object().AddComponent<Drive>()->perFrame = Vec3(0, 0, 0.3f);
  }
  world.Step(50);  // one second
  Vec3 a = moved->transform().Position(), b = still->transform().Position();
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(moved->Velocity().y, still->Velocity().y, 1e-3f);
  // 50 steps of 0.02 s under the fixture's gravity of -20. This pins the absolute speed, which the
  // comparison with the twin alone would not: both could be wrong by the same amount.
  EXPECT_NEAR(moved->Velocity().y, -20.0f, 0.05f);
  // 50 steps of 0.1 in x, and below 50 frames of 0.3 in z. A step that put the body back to its
  // simulated pose would lose part of these sums.
  EXPECT_NEAR(a.x, 5.0f, 1e-3f);
  EXPECT_NEAR(a.z, 15.0f, 1e-3f);
  EXPECT_NEAR(moved->Velocity().x, 0.0f, 1e-4f);  // code moves are not velocity
}

INSTANTIATE_TEST_SUITE_P(Cases, CodeMoves,
                         ::testing::Values(CodeMoveCase{"Itself", false}, CodeMoveCase{"ByItsParent", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Turns a sliding body by code before each step while its rotation is frozen. The turn must be
// kept in full, and neither the fall nor the friction with the floor may add pitch or roll.
TEST_F(PhysicsMotion, SteeringByRotationKeepsTheBodyFromTumbling) {
  Box("Floor", Vec3(0, 0, 0), Vec3(40, 1, 40));
  // The centre starts at 1.3 and the half height is 0.25, so the ship first falls 0.55 before it
  // touches the floor.
  RigidBody* ship = BoxBody("Ship", Vec3(0, 1.3f, 0), Vec3(1, 0.5f, 2));
  ship->SetVelocity(Vec3(3, 0, 0));
  TouchLog* log = Log(&ship->object());
  for (int i = 0; i < 60; ++i) {
    ship->transform().Rotate(Vec3(0, 1, 0), 2.0f, Space::World);  // steer
    world.Step(1);
  }
  Vec3 euler = ship->transform().EulerAngles();
  // Distance in degrees from no turn at all. A tiny negative tilt may be reported as 359.99, which
  // counts here as 0.01 and not as nearly a full circle.
  auto near0 = [](float degrees) { return std::min(std::abs(degrees), std::abs(degrees - 360.0f)); };
  EXPECT_LT(near0(euler.x), 0.01f);
  EXPECT_LT(near0(euler.z), 0.01f);
  // 60 turns of 2 degrees. Yaw added or lost by the simulation would show as a difference from
  // 120.
  EXPECT_NEAR(euler.y, 120.0f, 0.01f);
  EXPECT_NEAR(ship->transform().Position().y, 0.75f, 0.03f);  // resting on the floor's top at 0.5
  EXPECT_EQ(log->begins, 1);  // turned by code every step, it stays in one touch with the floor
  EXPECT_EQ(log->ends, 0);
}

// The counterpart to the frozen bodies: the last argument of BoxBody leaves all three axes free.
// The ledge ends at x = 1 and the plank's centre is at 1.2, so its weight hangs past the edge and
// must turn it as it falls.
TEST_F(PhysicsMotion, UnfrozenBodyTipsOverTheEdge) {
  Box("Ledge", Vec3(0, 0, 0), Vec3(2, 1, 2));
  RigidBody* plank = BoxBody("Plank", Vec3(1.2f, 1.0f, 0), Vec3(2, 0.2f, 0.5f), false);
  world.Step(60);
  EXPECT_LT(plank->transform().Position().y, 0.0f);
  // Height alone would also pass for a plank that slid off level, so the turn is checked as well.
  EXPECT_GT(AngleBetween(plank->transform().Rotation(), Identity()), 20.0f);
}

// The pusher has no RigidBody, only a collider whose transform is changed by code. Its front
// starts at x = -3.5 and the crate's back at -0.5, so they meet after about 50 of the 150 steps,
// when the crate has settled on the floor.
TEST_F(PhysicsMotion, ObstacleMovedByCodePushesTheBodyItMeets) {
  Box("Floor", Vec3(0, 0, 0), Vec3(40, 1, 10));
  RigidBody* crate = BoxBody("Crate", Vec3(0, 1.05f, 0), Vec3(1, 1, 1));
  SceneObject* pusher = Box("Pusher", Vec3(-4, 1.5f, 0), Vec3(1, 2, 4));
  pusher->AddComponent<Slide>()->perStep = Vec3(0.06f, 0, 0);  // 3 units a second
  TouchLog* crateLog = Log(&crate->object());
  world.Step(150);  // the pusher ends at x = 5
  float pusherFront = pusher->transform().Position().x + 0.5f;
  float crateBack = crate->transform().Position().x - 0.5f;
  EXPECT_NEAR(pusher->transform().Position().x, 5.0f, 1e-3f);
  // The front ends at x = 5.5. The 0.1 allows for a small overlap, while a crate that was passed
  // through would be left near x = 0.
  EXPECT_GT(crateBack, pusherFront - 0.1f);  // in front of it, not inside or behind
  EXPECT_GT(crate->transform().Position().x, 5.0f);
  EXPECT_GE(crateLog->begins, 2);  // the floor, then the pusher
}

// The door's leading edge goes from x = -4 to the ship's side at -0.5 in 18 steps. The ship's
// front needs about 27 steps at 0.2 each to reach the door's near face at z = 5.75, so the way is
// already barred when it arrives.
TEST_F(PhysicsMotion, MovingObstacleStopsAFlyingBody) {
  RigidBody* ship = BoxBody("Ship", Vec3(0, 0, 0), Vec3(1, 0.5f, 1));
  ship->useGravity = false;
  ship->SetVelocity(Vec3(0, 0, 10));
  SceneObject* door = Box("Door", Vec3(-6, 0, 6), Vec3(4, 4, 0.5f));
  door->AddComponent<Slide>()->perStep = Vec3(0.2f, 0, 0);  // slides across the path
  // After 80 steps the door's centre is at x = 10, well past the ship's starting column. The ship
  // must therefore have lost its forward speed in the hit; unhindered it would be at z = 16.
  world.Step(80);
  EXPECT_LT(ship->transform().Position().z, 5.75f);
  EXPECT_LT(ship->Velocity().z, 1.0f);
}

// One fast flight against a wall. The rows below fill the fields by position, so the order
// matters, and parts stays last because its default lets most rows leave it out.
struct FastCase {
  const char* name;
  Vec3 start;
  Vec3 velocity;
  Vec3 wallCenter;
  Vec3 wallSize;
  Vec3 bodySize;
  int parts = 1;  // the body's box split into this many colliders side by side along x
  // gtest finds this through argument-dependent lookup when it prints a parameter. Without it the
  // report would show the struct's raw bytes.
  friend void PrintTo(const FastCase& c, std::ostream* out) { *out << c.name; }
};

class FastBodies : public PhysicsTest, public ::testing::WithParamInterface<FastCase> {};

// At 25 units a second a body covers 0.5 per step, as much as the wall is thick. A check of the
// poses at the ends of the steps alone could miss the wall or find the body already beyond its
// middle.
TEST_P(FastBodies, DoNotPassThroughAThinWall) {
  const FastCase& c = GetParam();
  SceneObject* wall = Box("Wall", c.wallCenter, c.wallSize);
  SceneObject* o = world.CreateObject("Body");
  o->transform().SetPosition(c.start);
  float width = c.bodySize.x / static_cast<float>(c.parts);
  for (int i = 0; i < c.parts; ++i) {
    SceneObject* part = world.CreateObject("Part", &o->transform());
    // Centres the row of parts on the body's origin. For a width of 0.9 in three parts each is 0.3
    // wide, and the centres fall at -0.3, 0 and 0.3.
    part->transform().SetLocalPosition(Vec3((static_cast<float>(i) + 0.5f) * width - c.bodySize.x * 0.5f, 0, 0));
    part->AddComponent<BoxCollider>()->SetSize(Vec3(width, c.bodySize.y, c.bodySize.z));
  }
  // The one RigidBody sits on the parent, while the colliders are on its children. The parts must
  // therefore move and collide as a single body.
  auto* body = o->AddComponent<RigidBody>();
  body->freezeRotation = {true, true, true};
  body->useGravity = false;
  body->SetVelocity(c.velocity);
  // The log is on the body's object, not on the parts, so it also checks that a touch of a child's
  // collider is reported to the body that owns it.
  TouchLog* log = Log(&body->object());
  world.Step(60);
  Vec3 dir = glm::normalize(c.velocity);
  // Position along the flight direction, measured from the wall's centre, so one sign test serves
  // all directions. A fall from y = 3 with direction (0, -1, 0) gives -3, and a positive value
  // would mean the far side.
  float startSide = glm::dot(c.start - c.wallCenter, dir);
  float endSide = glm::dot(body->transform().Position() - c.wallCenter, dir);
  EXPECT_LT(startSide, 0.0f);
  EXPECT_LT(endSide, 0.0f) << "passed through the wall";
  // Being on the near side is not enough, since a body that never reached the wall would be there
  // too. The touch proves that it arrived.
  EXPECT_GE(log->begins, 1);
  EXPECT_EQ(log->lastBegin.otherObject, wall);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FastBodies,
    ::testing::Values(
        // Falling at 25 units a second onto a platform 0.5 thick, at several phases of the step.
        FastCase{"FallSmallA", {0, 3.00f, 0}, {0, -25, 0}, {0, 0, 0}, {6, 0.5f, 6}, {0.3f, 0.3f, 0.3f}},
        FastCase{"FallSmallB", {0, 3.13f, 0}, {0, -25, 0}, {0, 0, 0}, {6, 0.5f, 6}, {0.3f, 0.3f, 0.3f}},
        FastCase{"FallSmallC", {0, 3.27f, 0}, {0, -25, 0}, {0, 0, 0}, {6, 0.5f, 6}, {0.3f, 0.3f, 0.3f}},
        FastCase{"FallSmallD", {0, 3.41f, 0}, {0, -25, 0}, {0, 0, 0}, {6, 0.5f, 6}, {0.3f, 0.3f, 0.3f}},
        FastCase{"FallShip", {0, 3.20f, 0}, {0, -25, 0}, {0, 0, 0}, {6, 0.5f, 6}, {1, 0.4f, 2}},
        // Flying level at 25 units a second into a wall 0.5 thick.
        FastCase{"FlySmallA", {0, 0, -3.00f}, {0, 0, 25}, {0, 0, 0}, {6, 6, 0.5f}, {0.3f, 0.3f, 0.3f}},
        FastCase{"FlySmallB", {0, 0, -3.21f}, {0, 0, 25}, {0, 0, 0}, {6, 6, 0.5f}, {0.3f, 0.3f, 0.3f}},
        FastCase{"FlySmallC", {0, 0, -3.38f}, {0, 0, 25}, {0, 0, 0}, {6, 6, 0.5f}, {0.3f, 0.3f, 0.3f}},
        FastCase{"FlyShip", {0, 0, -4.15f}, {0, 0, 25}, {0, 0, 0}, {6, 6, 0.5f}, {1, 0.4f, 2}},
        FastCase{"FlySideways", {-3.3f, 0, 0}, {25, 0, 0}, {0, 0, 0}, {0.5f, 6, 6}, {1, 0.4f, 2}},
        // Bodies made of several colliders.
        FastCase{"FallTwoParts", {0, 3.00f, 0}, {0, -25, 0}, {0, 0, 0}, {6, 0.5f, 6}, {0.6f, 0.3f, 0.3f}, 2},
        FastCase{"FallTwoPartsB", {0, 3.41f, 0}, {0, -25, 0}, {0, 0, 0}, {6, 0.5f, 6}, {0.6f, 0.3f, 0.3f}, 2},
        FastCase{"FlyThreeParts", {0, 0, -3.21f}, {0, 0, 25}, {0, 0, 0}, {6, 6, 0.5f}, {0.9f, 0.3f, 0.3f}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// A level's worth of things at once: bodies falling onto moving platforms and each other.
std::vector<Vec3> RunScene() {
  // A World of its own for each call, so that nothing carries over from the first run to the
  // second.
  World w;
  w.scenes().NewEmptyScene("Run");
  auto* p = w.AddService(std::make_unique<PhysicsWorld>());
  p->SetGravity(Vec3(0, -20, 0));
  std::vector<RigidBody*> bodies;
  for (int i = 0; i < 6; ++i) {
    SceneObject* step = w.CreateObject("Step" + std::to_string(i));
    step->transform().SetPosition(Vec3(static_cast<float>(i) * 1.5f, static_cast<float>(i) * -0.5f, 0));
    step->transform().SetEulerAngles(Vec3(0, 0, static_cast<float>(i) * 7.0f));
    step->AddComponent<BoxCollider>()->SetSize(Vec3(2, 0.5f, 3));
    // Every other step slides along z, 5 units in all over 500 steps. That is more than its half
    // depth of 1.5, so the support moves away from under bodies that don't go along.
    if (i % 2 == 0) step->AddComponent<Slide>()->perStep = Vec3(0, 0, 0.01f);
  }
  for (int i = 0; i < 8; ++i) {
    SceneObject* o = w.CreateObject("Body" + std::to_string(i));
    o->transform().SetPosition(
        Vec3(0.4f * static_cast<float>(i), 3.0f + static_cast<float>(i), 0.1f * static_cast<float>(i)));
    // Spheres for bodies 0, 3 and 6, boxes for 1, 4 and 7, capsules for 2 and 5, so different
    // pairs of shapes can meet.
    if (i % 3 == 0) {
      o->AddComponent<SphereCollider>()->SetRadius(0.3f);
    } else if (i % 3 == 1) {
      o->AddComponent<BoxCollider>()->SetSize(Vec3(0.5f, 0.4f, 0.6f));
    } else {
      o->AddComponent<CapsuleCollider>()->SetHeight(1.2f);
    }
    auto* b = o->AddComponent<RigidBody>();
    b->mass = 1.0f + static_cast<float>(i) * 0.25f;
    bodies.push_back(b);
  }
  w.Step(500);
  std::vector<Vec3> out;
  // Three entries per body in creation order: position, rotation and velocity, 24 for the eight
  // bodies. The quaternion's w is left out because for a unit quaternion x, y and z fix it up to
  // its sign.
  for (RigidBody* b : bodies) {
    out.push_back(b->transform().Position());
    Quat q = b->transform().Rotation();
    out.emplace_back(q.x, q.y, q.z);
    out.push_back(b->Velocity());
  }
  return out;
}

// A plain TEST without the fixture, so it has to register the component types itself before
// RunScene adds any.
TEST(PhysicsDeterminism, SameInputsGiveBitwiseSamePosesInFreshWorlds) {
  RegisterPhysicsTypes();
  std::vector<Vec3> first = RunScene();
  std::vector<Vec3> second = RunScene();
  // An assertion that stops the test, because the memcmp below reads as many bytes from the second
  // list as the first one holds.
  ASSERT_EQ(first.size(), second.size());
  // Compares bits and not values, which is stricter than a float comparison: 0.0 and -0.0 count as
  // different here.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Vec3)), 0);
  // The run did something: the bodies moved off their starting columns.
  EXPECT_LT(first[0].y, 2.0f);
}

TEST_F(PhysicsMotion, GravityIsSettableAndBodiesMayIgnoreIt) {
  // Asks a new PhysicsWorld for the default, since the fixture has already set its own to -20.
  EXPECT_EQ(PhysicsWorld().Gravity(), Vec3(0, -9.81f, 0));
  RigidBody* falling = BoxBody("Falling", Vec3(0, 0, 0), Vec3(1, 1, 1));
  RigidBody* floating = BoxBody("Floating", Vec3(10, 0, 0), Vec3(1, 1, 1));
  floating->useGravity = false;
  world.Step(25);
  EXPECT_NEAR(falling->Velocity().y, -10.0f, 0.05f);
  EXPECT_EQ(floating->Velocity(), Vec3(0));
  physics->SetGravity(Vec3(0, 0, 4));
  // The change acts from here on and leaves gained speed alone: half a second at 4 adds 2 along z,
  // while y keeps the -10 from the first half second.
  world.Step(25);
  EXPECT_NEAR(falling->Velocity().y, -10.0f, 0.05f);
  EXPECT_NEAR(falling->Velocity().z, 2.0f, 0.02f);
  EXPECT_EQ(floating->Velocity(), Vec3(0));
}

// One force mode with the speed along x it must give a body that starts at rest.
struct ForceCase {
  ForceMode mode;
  float mass;
  Vec3 push;
  float expectedSpeed;  // after one step of 0.02 s
};

class Forces : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(Forces, ChangeVelocityByTheirMode) {
  const ForceCase& c = GetParam();
  RigidBody* body = BoxBody("Body", Vec3(0), Vec3(1, 1, 1));
  body->useGravity = false;
  body->mass = c.mass;
  // A step with no force first, so the push reaches a body that is already being simulated and not
  // one just created.
  world.Step(1);
  body->AddForce(c.push, c.mode);
  world.Step(1);
  EXPECT_NEAR(body->Velocity().x, c.expectedSpeed, 1e-4f);
  world.Step(1);  // forces last one step, velocity stays
  EXPECT_NEAR(body->Velocity().x, c.expectedSpeed, 1e-4f);
}

// With mass 2 the four modes give different results. Force is 100 / 2 * 0.02 = 1, Acceleration
// ignores the mass for 100 * 0.02 = 2, Impulse is 10 / 2 = 5 with no step length, and
// VelocityChange adds the 10 as it is.
INSTANTIATE_TEST_SUITE_P(Modes, Forces,
                         ::testing::Values(ForceCase{ForceMode::Force, 2, {100, 0, 0}, 1.0f},
                                           ForceCase{ForceMode::Acceleration, 2, {100, 0, 0}, 2.0f},
                                           ForceCase{ForceMode::Impulse, 2, {10, 0, 0}, 5.0f},
                                           ForceCase{ForceMode::VelocityChange, 2, {10, 0, 0}, 10.0f}));

TEST_F(PhysicsMotion, DragSlowsAndKinematicBodiesOnlyMoveByCode) {
  RigidBody* dragged = BoxBody("Dragged", Vec3(0), Vec3(1, 1, 1));
  dragged->useGravity = false;
  dragged->drag = 1;
  dragged->SetVelocity(Vec3(10, 0, 0));
  RigidBody* lift = BoxBody("Lift", Vec3(20, 0, 0), Vec3(1, 1, 1));
  lift->isKinematic = true;
  world.Step(50);
  // Exponential decay over one second, about 3.68. The tolerance of 0.05 also admits drag applied
  // as a factor per step: 0.98 to the 50th power gives about 3.64.
  EXPECT_NEAR(dragged->Velocity().x, 10.0f * std::exp(-1.0f), 0.05f);
  // Nothing turned the lift's gravity off, so a whole second without any fall shows that
  // isKinematic overrides it.
  EXPECT_EQ(lift->transform().Position(), Vec3(20, 0, 0));
  lift->transform().SetPosition(Vec3(20, 1, 0));
  world.Step(1);
  EXPECT_EQ(lift->transform().Position(), Vec3(20, 1, 0));
}

// The whole world moved back toward the origin, as a run that flies far does now and then:
// nothing moves against anything else. A ship riding forward on a floor that code lays (so a
// moving one) stays on it, its fall and its slide go on as they were, and no touch begins or ends.
TEST_F(PhysicsMotion, ShiftingTheOriginMovesNothingAgainstAnythingElse) {
  Box("Still", Vec3(0, 0, 1000), Vec3(10, 1, 40));
  SceneObject* laid = Box("Laid", Vec3(20, 0, 900), Vec3(10, 1, 40));
  SceneObject* rig = world.CreateObject("Rig");
  rig->transform().SetPosition(Vec3(0, 0, 990));
  rig->AddComponent<Drive>()->perFrame = Vec3(0, 0, 0.06f);
  RigidBody* ship = BoxBody("Ship", Vec3(0, 1.05f, 990), Vec3(1, 1, 1));
  ship->transform().SetParent(&rig->transform());
  RigidBody* faller = BoxBody("Faller", Vec3(20, 30, 1000), Vec3(1, 1, 1));
  world.Step(2);
  laid->transform().SetPosition(Vec3(20, 0, 1000));  // laid where the faller comes down
  TouchLog* shipLog = Log(&ship->object());
  world.Step(48);
  const Vec3 shipBefore = ship->transform().Position(), fallerBefore = faller->transform().Position();
  const float fall = faller->Velocity().y;
  const int begins = shipLog->begins, ends = shipLog->ends;

  const Vec3 offset(0, 0, -512);
  world.ShiftOrigin(offset);
  EXPECT_EQ(ship->transform().Position(), shipBefore + offset);
  world.Step(1);
  EXPECT_NEAR(ship->transform().Position().y, shipBefore.y, 1e-3f);
  EXPECT_NEAR(ship->transform().Position().z, shipBefore.z + offset.z + 0.06f, 1e-3f);
  EXPECT_NEAR(ship->Velocity().z, 0, 1e-3f) << "a code move's teleport is no speed";
  EXPECT_NEAR(faller->Velocity().y, fall - 20 * 0.02f, 1e-3f);
  EXPECT_NEAR(faller->transform().Position().z, fallerBefore.z + offset.z, 1e-3f);
  world.Step(100);
  EXPECT_NEAR(faller->transform().Position().y, 1.0f, 0.05f) << "it lands on the laid floor, moved with it";
  EXPECT_NEAR(faller->transform().Position().z, 1000 + offset.z, 1e-3f);
  EXPECT_NEAR(ship->transform().Position().y, shipBefore.y, 1e-3f);
  EXPECT_EQ(shipLog->begins, begins);
  EXPECT_EQ(shipLog->ends, ends);
}

}  // namespace
}  // namespace physicstest
