// Ray casts and sphere overlaps: layer masks, order, triggers, objects switched off and on.
#include "PhysicsTestSupport.h"

namespace physicstest {
namespace {

using PhysicsQueries = PhysicsTest;

// Three layers that differ from each other and from 0, where Box puts its object unless told
// otherwise. A mask of one of them therefore skips the plain boxes.
constexpr int kObstacles = 9;
constexpr int kFinish = 10;
constexpr int kPickups = 11;

// Both boxes lie on the same ray, the near one's front face at z = 4.5 and the far one's at 9.5.
// The first cast must pass through the nearer box because its layer is not in the mask, and the
// second must stop at it.
TEST_F(PhysicsQueries, RayFindsOnlyCollidersOnTheMasksLayers) {
  Box("Near", Vec3(0, 0, 5), Vec3(2, 2, 1), kPickups);
  Box("Far", Vec3(0, 0, 10), Vec3(2, 2, 1), kObstacles);
  RaycastHit hit;
  ASSERT_TRUE(physics->Raycast(Vec3(0), Vec3(0, 0, 1), 100, LayerMask::Of({kObstacles}), &hit));
  EXPECT_EQ(hit.collider->object().name, "Far");
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
  ASSERT_TRUE(physics->Raycast(Vec3(0), Vec3(0, 0, 1), 100, LayerMask::All(), &hit));
  EXPECT_EQ(hit.collider->object().name, "Near");
  EXPECT_FALSE(physics->Raycast(Vec3(0), Vec3(0, 0, 1), 100, LayerMask::Of({kFinish}), &hit));
  // The far box begins at 9.5, so a ray of length 9 ends half a unit before it.
  EXPECT_FALSE(physics->Raycast(Vec3(0), Vec3(0, 0, 1), 9, LayerMask::Of({kObstacles}), &hit));  // too short
}

// Front faces along the ray lie at 1.5 for Nearest, 3 for both ties, 8 for the wall and 11.5 for
// Third. They are created in a different order, so the list can't come out right by creation order
// alone.
TEST_F(PhysicsQueries, RaycastAllListsEveryColliderOnceNearestFirstAndTiesInCreationOrder) {
  // Two boxes with the same front face, made in reverse of their names.
  Box("Tie2", Vec3(1, 0, 4), Vec3(4, 2, 2));
  // This box spans x from -3 to 1 and the other from -1 to 3, so the ray at x = 0 enters both, at
  // the same depth.
  Box("Tie1", Vec3(-1, 0, 4), Vec3(4, 2, 2));
  Box("Third", Vec3(0, 0, 12), Vec3(1, 1, 1));
  Box("Nearest", Vec3(0, 0, 2), Vec3(1, 1, 1));
  Box("Behind", Vec3(0, 0, -3), Vec3(1, 1, 1));
  // A triangle mesh wall that the ray crosses through two triangles of the same quad.
  SceneObject* wall = world.CreateObject("Wall");
  wall->transform().SetPosition(Vec3(0, 0, 8));
  auto* mesh = wall->AddComponent<MeshCollider>();
  // The shared edge of the two triangles runs from corner 0 to corner 2, through the quad's
  // centre, exactly where the ray crosses. Both triangles can report a hit there, yet the wall may
  // be listed only once.
  ASSERT_TRUE(mesh->SetMesh({{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}}, {0, 1, 2, 0, 2, 3}));

  // The second round repeats the query after a physics step, which must not change the order.
  for (int run = 0; run < 2; ++run) {
    std::vector<RaycastHit> hits = physics->RaycastAll(Vec3(0), Vec3(0, 0, 1), 100, LayerMask::All());
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.collider->object().name);
    EXPECT_EQ(names, (std::vector<std::string>{"Nearest", "Tie2", "Tie1", "Wall", "Third"}));
    ASSERT_EQ(hits.size(), 5u);
    EXPECT_NEAR(hits[1].distance, 3.0f, 1e-3f);
    // Exactly equal on purpose: only then does the tie rule decide the order, and not a rounding
    // difference.
    EXPECT_EQ(hits[1].distance, hits[2].distance);
    EXPECT_NEAR(hits[3].distance, 8.0f, 1e-3f);
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);
    world.Step(1);
  }
}

// Elsewhere shares the finish's layer but is far off, and Pillar is within reach but on another
// layer. Position and mask are thus tested apart. Finish is a trigger, and it is found although
// the calls say nothing about triggers.
TEST_F(PhysicsQueries, SphereOverlapFindsTheFinishItTouchesAndNothingOnOtherLayers) {
  Box("Finish", Vec3(0, 0, 20), Vec3(6, 4, 0.5f), kFinish, true);
  Box("Pillar", Vec3(0.3f, 0, 19.8f), Vec3(0.2f, 4, 0.2f), kObstacles);
  Box("Elsewhere", Vec3(5, 0, 30), Vec3(1, 1, 1), kFinish);
  // The sphere's edge reaches 0.1 into the finish line's near face at z = 19.75.
  std::vector<Collider*> found = physics->OverlapSphere(Vec3(0, 0, 19.45f), 0.4f, LayerMask::Of({kFinish}));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->object().name, "Finish");
  EXPECT_TRUE(physics->OverlapSphere(Vec3(0, 0, 19.2f), 0.4f, LayerMask::Of({kFinish})).empty());  // 0.15 short
  // With all layers allowed the pillar counts too. Its nearest edge is at x = 0.2 and z = 19.7,
  // about 0.32 from the sphere's centre and so within 0.4.
  EXPECT_EQ(physics->OverlapSphere(Vec3(0, 0, 19.45f), 0.4f, LayerMask::All()).size(), 2u);
}

TEST_F(PhysicsQueries, OverlapListsEachColliderOnceInCreationOrder) {
  // A body made of three parts plus a static box, all around one point.
  SceneObject* ship = world.CreateObject("Ship");
  ship->AddComponent<RigidBody>()->useGravity = false;
  std::vector<Collider*> made;
  for (int i = 0; i < 3; ++i) {
    SceneObject* part = world.CreateObject("Part" + std::to_string(i), &ship->transform());
    part->transform().SetLocalPosition(Vec3(0.3f * static_cast<float>(i - 1), 0, 0));
    made.push_back(part->AddComponent<SphereCollider>());
  }
  // The box is created last but put second in the list, so the list is out of creation order and
  // the sort below has real work to do.
  made.insert(made.begin() + 1, Box("Static", Vec3(0, 0, 0), Vec3(3, 3, 3))->GetComponent<BoxCollider>());
  std::vector<Collider*> expected = made;
  std::sort(expected.begin(), expected.end(), [](auto* a, auto* b) { return a->CreationIndex() < b->CreationIndex(); });
  EXPECT_EQ(physics->OverlapSphere(Vec3(0), 1, LayerMask::All()), expected);
  // Cast from above, the ray meets the static box first, at its top face at y = 1.5.
  std::vector<RaycastHit> hits = physics->RaycastAll(Vec3(0, 5, 0), Vec3(0, -1, 0), 10, LayerMask::All());
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits[0].collider->object().name, "Static");
}

// What the call asks for, what the world's setting says, and whether the trigger must then be
// found.
struct TriggerCase {
  QueryTriggers call;
  bool setting;
  bool seen;
};

class TriggerQueries : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

// Runs a ray and an overlap against the same trigger box, so both kinds of query must follow the
// same rule.
TEST_P(TriggerQueries, TriggersAreReportedAsTheCallOrTheSettingSays) {
  Box("Gate", Vec3(0, 0, 5), Vec3(2, 2, 1), 0, true);
  physics->queriesHitTriggers = GetParam().setting;
  bool hit = physics->Raycast(Vec3(0), Vec3(0, 0, 1), 10, LayerMask::All(), nullptr, GetParam().call);
  EXPECT_EQ(hit, GetParam().seen);
  EXPECT_EQ(physics->OverlapSphere(Vec3(0, 0, 5), 0.5f, LayerMask::All(), GetParam().call).size(),
            GetParam().seen ? 1u : 0u);
}

// The setting decides only under UseSetting. In the Ignore and Include rows it is set to the
// opposite of the call, so a query that followed the setting would fail there.
INSTANTIATE_TEST_SUITE_P(Cases, TriggerQueries,
                         ::testing::Values(TriggerCase{QueryTriggers::UseSetting, true, true},
                                           TriggerCase{QueryTriggers::UseSetting, false, false},
                                           TriggerCase{QueryTriggers::Ignore, true, false},
                                           TriggerCase{QueryTriggers::Include, false, true}));

// There is no step between the changes and the queries until near the end, so each change has to
// show in the very next query.
TEST_F(PhysicsQueries, DeactivatedOrDestroyedCollidersLeaveQueriesAndReactivatedOnesReturn) {
  SceneObject* wall = Box("Wall", Vec3(0, 0, 5), Vec3(2, 2, 1));
  SceneObject* parent = world.CreateObject("Group");
  SceneObject* child = Box("Child", Vec3(0, 0, 8), Vec3(2, 2, 1));
  child->transform().SetParent(&parent->transform());
  // Runs a new query on each call and gives the names nearest first, with Wall at 4.5 and Child at
  // 7.5.
  auto names = [&] {
    std::vector<std::string> out;
    for (auto& h : physics->RaycastAll(Vec3(0), Vec3(0, 0, 1), 20, LayerMask::All())) {
      out.push_back(h.collider->object().name);
    }
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"Wall", "Child"}));
  wall->SetActive(false);
  EXPECT_EQ(names(), (std::vector<std::string>{"Child"}));
  parent->SetActive(false);  // an ancestor switched off takes its children along
  EXPECT_TRUE(names().empty());
  EXPECT_TRUE(physics->OverlapSphere(Vec3(0, 0, 5), 1, LayerMask::All()).empty());
  wall->SetActive(true);
  parent->SetActive(true);
  EXPECT_EQ(names(), (std::vector<std::string>{"Wall", "Child"}));
  // Switches off the collider alone while its object stays active. The result must be the same as
  // for an inactive object.
  wall->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(names(), (std::vector<std::string>{"Child"}));
  wall->GetComponent<BoxCollider>()->SetEnabled(true);
  world.Destroy(wall);  // gone for queries at once, though freed at the end of the frame
  EXPECT_EQ(names(), (std::vector<std::string>{"Child"}));
  // The frames run here let the destroyed wall be freed. The count after them shows that it left
  // the physics world's own list as well as the query results.
  world.Step(2);
  EXPECT_EQ(names(), (std::vector<std::string>{"Child"}));
  EXPECT_EQ(physics->ColliderCount(), 1u);
}

TEST_F(PhysicsQueries, ObstacleMovedByCodeIsFoundWhereItIsNow) {
  SceneObject* slider = Box("Slider", Vec3(-10, 0, 5), Vec3(1, 1, 1));
  world.Step(1);
  EXPECT_FALSE(physics->Raycast(Vec3(0), Vec3(0, 0, 1), 10, LayerMask::All(), nullptr));
  // No step follows this move, so the query itself has to take in the new position.
  slider->transform().SetPosition(Vec3(0, 0, 5));
  EXPECT_TRUE(physics->Raycast(Vec3(0), Vec3(0, 0, 1), 10, LayerMask::All(), nullptr));
}

// The ball's world scale is the parent's 2 times its own (1, 3, 1), so 6 at the largest. The
// radius becomes 3, and the ray from z = -10 meets it after 7 units.
TEST_F(PhysicsQueries, ColliderSizeFollowsTheWorldScale) {
  SceneObject* parent = world.CreateObject("Parent");
  parent->transform().SetLocalScale(Vec3(2, 2, 2));
  SceneObject* ball = world.CreateObject("Ball", &parent->transform());
  ball->transform().SetLocalScale(Vec3(1, 3, 1));
  ball->AddComponent<SphereCollider>()->SetRadius(0.5f);  // 0.5 x the largest scale, 6
  RaycastHit hit;
  ASSERT_TRUE(physics->Raycast(Vec3(0, 0, -10), Vec3(0, 0, 1), 20, LayerMask::All(), &hit));
  EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);
  // Only the parent changes, and no step is run. The largest scale drops to 3 and the radius to
  // 1.5, so the distance grows to 8.5 if the change reaches the child's collider.
  parent->transform().SetLocalScale(Vec3(1, 1, 1));
  ASSERT_TRUE(physics->Raycast(Vec3(0, 0, -10), Vec3(0, 0, 1), 20, LayerMask::All(), &hit));
  EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
}

}  // namespace
}  // namespace physicstest
