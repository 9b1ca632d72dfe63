// Physics components from scene files, mesh colliders, a service added late, and the debug view.
#include "PhysicsTestSupport.h"
#include "platform/core/SceneBuilder.h"

namespace physicstest {
namespace {

using PhysicsScenes = PhysicsTest;

// Builds objects from JSON, reads each field back through its component and then casts rays, which
// shows that the values also shape the simulated collider and not just the stored numbers.
TEST_F(PhysicsScenes, SceneFilesSetEveryPhysicsField) {
  Json scene = Json::parse(R"({"objects": [
    {"name": "Ship", "layer": 8, "position": [0, 2, 0], "components": [
      {"type": "RigidBody", "mass": 3, "useGravity": false, "drag": 0.5, "angularDrag": 2,
       "freezeRotation": {"x": true, "z": true}},
      {"type": "CapsuleCollider", "radius": 0.25, "height": 1.5, "direction": 2, "center": [0, 0.1, 0]}]},
    {"name": "Gate", "components": [{"type": "BoxCollider", "size": [4, 4, 1], "isTrigger": true}]},
    {"name": "Ball", "components": [{"type": "SphereCollider", "radius": 2}]},
    {"name": "Ramp", "components": [{"type": "MeshCollider", "convex": true,
       "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 1]], "indices": [0, 1, 2, 0, 2, 3, 0, 3, 1, 1, 3, 2]}]},
    {"name": "Kinematic", "components": [{"type": "RigidBody", "isKinematic": true}]}
  ]})");
  SceneBuilder::BuildScene(world, scene, "inline.json");
  auto* body = world.Find("Ship")->GetComponent<RigidBody>();
  EXPECT_FLOAT_EQ(body->mass, 3);
  EXPECT_FALSE(body->useGravity);
  EXPECT_FLOAT_EQ(body->drag, 0.5f);
  EXPECT_FLOAT_EQ(body->angularDrag, 2);
  // The scene names only x and z, so the axis left out must come back as false.
  EXPECT_EQ(body->freezeRotation, (AxisFlags{true, false, true}));
  auto* capsule = world.Find("Ship")->GetComponent<CapsuleCollider>();
  EXPECT_FLOAT_EQ(capsule->Radius(), 0.25f);
  EXPECT_FLOAT_EQ(capsule->Height(), 1.5f);
  EXPECT_EQ(capsule->Direction(), 2);
  EXPECT_EQ(capsule->Center(), Vec3(0, 0.1f, 0));
  EXPECT_TRUE(world.Find("Gate")->GetComponent<BoxCollider>()->IsTrigger());
  EXPECT_EQ(world.Find("Gate")->GetComponent<BoxCollider>()->Size(), Vec3(4, 4, 1));
  EXPECT_FLOAT_EQ(world.Find("Ball")->GetComponent<SphereCollider>()->Radius(), 2);
  auto* mesh = world.Find("Ramp")->GetComponent<MeshCollider>();
  EXPECT_TRUE(mesh->Convex());
  EXPECT_EQ(mesh->Vertices().size(), 4u);
  EXPECT_EQ(mesh->Indices().size(), 12u);
  EXPECT_TRUE(world.Find("Kinematic")->GetComponent<RigidBody>()->isKinematic);

  // The capsule lies along z: 1.5 long end to end, 0.5 across, raised 0.1 at the ship's y of 2.
  RaycastHit hit;
  // The capsule's height includes its round ends, so it reaches 0.75 to either side of the centre
  // and the ray from z = -5 meets it after 4.25. Casting on layer 8 alone also checks that the
  // object's layer was read.
  ASSERT_TRUE(physics->Raycast(Vec3(0, 2.1f, -5), Vec3(0, 0, 1), 10, LayerMask::Of({8}), &hit));
  EXPECT_NEAR(hit.distance, 5 - 0.75f, 1e-3f);
  EXPECT_EQ(hit.body, body);
  ASSERT_TRUE(physics->Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10, LayerMask::Of({8}), &hit));
  // The axis lies at 2 + 0.1 and the radius adds 0.25. A capsule left standing along y would reach
  // 0.75 above its centre instead.
  EXPECT_NEAR(hit.point.y, 2.35f, 1e-3f);
}

// Only y is frozen here, so a copy that mixed up the axes or fell back to one value for all three
// would not match.
TEST_F(PhysicsScenes, CopiesOfAnObjectKeepTheirPhysicsFields) {
  SceneObject* original = world.CreateObject("Original");
  auto* mesh = original->AddComponent<MeshCollider>();
  ASSERT_TRUE(mesh->SetMesh({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}, {0, 1, 2}));
  original->AddComponent<RigidBody>()->freezeRotation = {false, true, false};
  SceneObject* copy = world.Instantiate(*original);
  EXPECT_EQ(copy->GetComponent<MeshCollider>()->Indices(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(copy->GetComponent<MeshCollider>()->Vertices().size(), 3u);
  EXPECT_EQ(copy->GetComponent<RigidBody>()->freezeRotation, (AxisFlags{false, true, false}));
}

TEST_F(PhysicsScenes, TriangleMeshFloorHoldsABodyAndItsHullStandsInOnABody) {
  SceneObject* ground = world.CreateObject("Ground");
  auto* floor = ground->AddComponent<MeshCollider>();
  // The index order of both triangles makes their normals point up, towards the body that falls on
  // them.
  ASSERT_TRUE(floor->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2}));
  // A body whose only collider is a (non-convex) pyramid mesh: its hull is simulated instead.
  SceneObject* rock = world.CreateObject("Rock");
  // The pyramid's base is at its local y = 0, so the object's own height is the height of the base
  // above the floor. The drop is 3 units, and 100 steps leave time to land and come to rest.
  rock->transform().SetPosition(Vec3(0, 3, 0));
  auto* shape = rock->AddComponent<MeshCollider>();
  ASSERT_TRUE(shape->SetMesh({{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0}},
                             {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4, 0, 2, 1, 0, 3, 2}));
  auto* body = rock->AddComponent<RigidBody>();
  body->freezeRotation = {true, true, true};
  world.Step(100);
  EXPECT_NEAR(rock->transform().Position().y, 0.0f, 0.05f);  // the pyramid's base on the floor
  EXPECT_NEAR(glm::length(body->Velocity()), 0.0f, 0.05f);
}

// A mesh that SetMesh must refuse. The name becomes the test's suffix.
struct BadMesh {
  const char* name;
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;
};

class BadMeshes : public PhysicsTest, public ::testing::WithParamInterface<BadMesh> {};

// A refused mesh must leave the collider out of queries without stopping the world, and a later
// valid one must bring the same component back.
TEST_P(BadMeshes, AreRefusedAndLeaveTheColliderOutOfPhysics) {
  SceneObject* o = world.CreateObject("Broken");
  auto* mesh = o->AddComponent<MeshCollider>();
  EXPECT_FALSE(mesh->SetMesh(GetParam().vertices, GetParam().indices));
  // Created after the refused SetMesh, so only what is logged from here on is counted.
  LogCapture log;
  world.Step(2);
  EXPECT_TRUE(physics->OverlapSphere(Vec3(0), 10, LayerMask::All()).empty());
  // Exactly one warning although two steps were run, so it must not be repeated each step.
  EXPECT_EQ(log.Count(LogLevel::Warning, "takes no part in physics"), 1);
  // Made good again, it takes part.
  EXPECT_TRUE(mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}));
  // The query follows the repair with no step between. The point (0.2, 0, 0.2) lies inside the new
  // triangle, whose long edge is at x + z = 1.
  EXPECT_EQ(physics->OverlapSphere(Vec3(0.2f, 0, 0.2f), 0.1f, LayerMask::All()).size(), 1u);
}

// Each row breaks one rule: index 3 where three vertices allow 0 to 2, a count of indices that is
// no multiple of three, a coordinate that is not a number, and no data at all. The last needs its
// own check, because zero is a multiple of three.
INSTANTIATE_TEST_SUITE_P(Cases, BadMeshes,
                         ::testing::Values(BadMesh{"IndexOutOfRange", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}},
                                           BadMesh{"NotTriangles", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}},
                                           BadMesh{"NotFinite", {{0, 0, 0}, {NAN, 0, 0}, {0, 0, 1}}, {0, 1, 2}},
                                           BadMesh{"Empty", {}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Here the components exist before there is any physics world to join, so the service must pick
// them up from the scene on its own. Without the fixture, gravity stays at its default.
TEST(PhysicsService, ObjectsMadeBeforeTheServiceJoinAtItsFirstStep) {
  RegisterPhysicsTypes();
  World world;
  world.scenes().NewEmptyScene("Late");
  SceneObject* floor = world.CreateObject("Floor");
  floor->AddComponent<BoxCollider>()->SetSize(Vec3(10, 1, 10));
  SceneObject* crate = world.CreateObject("Crate");
  crate->transform().SetPosition(Vec3(0, 2, 0));
  crate->AddComponent<BoxCollider>();
  crate->AddComponent<RigidBody>();
  auto* physics = world.AddService(std::make_unique<PhysicsWorld>());
  world.Step(100);
  EXPECT_EQ(physics->ColliderCount(), 2u);
  EXPECT_EQ(physics->BodyCount(), 1u);
  // The floor's top is at 0.5 and the crate, left at its default size, rests half its height above
  // it. It has to fall one unit from y = 2, which proves that the late body is simulated.
  EXPECT_NEAR(crate->transform().Position().y, 1.0f, 0.03f);
}

// Uses one collider of each kind the view tells apart: a static wall, a box on a dynamic body and
// a trigger. The checks by index expect the boxes in the order the objects were made.
TEST_F(PhysicsScenes, DebugViewGivesABoxPerColliderAndAReadableDump) {
  EXPECT_FALSE(physics->drawColliders);
  SceneObject* wall = Box("Wall", Vec3(2, 0, 0), Vec3(2, 4, 6), 9);
  wall->transform().SetEulerAngles(Vec3(0, 90, 0));
  RigidBody* ship = BoxBody("Ship", Vec3(0, 10, 0), Vec3(1, 1, 1));
  Box("Gate", Vec3(0, 0, 9), Vec3(1, 1, 1), 0, true);
  std::vector<WireBox> boxes = physics->ColliderBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  // Turned a quarter about y, the wall's 6 along z now lies along x (margins stay inside a box).
  Vec3 lo(1e9f), hi(-1e9f);
  // Gathers the extent of the turned corners along the world axes, so the checks below don't
  // depend on which corner is which.
  for (Vec3 c : boxes[0].corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  EXPECT_NEAR(hi.x - lo.x, 6, 1e-3f);
  EXPECT_NEAR(hi.y - lo.y, 4, 1e-3f);
  EXPECT_NEAR(hi.z - lo.z, 2, 1e-3f);
  // Checks the order of the corners too, which the extents can't show. A turn about y leaves
  // heights alone, so the difference is still the full 4.
  EXPECT_NEAR((boxes[0].corners[7] - boxes[0].corners[0]).y, 4, 1e-3f);  // corner 7 is +x +y +z
  EXPECT_NE(boxes[0].color, boxes[1].color);
  EXPECT_NE(boxes[1].color, boxes[2].color);
  std::string dump = physics->DumpColliders();
  // Each search looks for a piece of the text and not the whole dump, so other columns may change
  // freely. On failure the dump is printed to show what was there.
  EXPECT_NE(dump.find("3 colliders, 1 bodies"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Wall  BoxCollider  static  layer 9"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Ship  BoxCollider  dynamic body"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Gate  BoxCollider  static  layer 0  trigger"), std::string::npos) << dump;
  (void)ship;
}

}  // namespace
}  // namespace physicstest
