// Changes made by code between steps: the physics world re-reads only what changed, so every
// kind of change must still reach the very next query, one after another, without a step.
#include <functional>

#include "PhysicsTestSupport.h"

namespace physicstest {
namespace {

// Checks that a change made by code to a collider, its object or a parent shows in the next ray or
// overlap query with no physics step in between. ChangeTest builds a small scene around one
// collider and measures it by the distance at which a fixed ray hits. ColliderChanges runs a table
// of changes over that scene, one query after each change, and since the changes add up, their
// order matters. The BodyChanges tests build their own scenes for colliders on bodies, for a
// resting contact whose floor is resized, and for overlap queries.
enum class Shape { Box, Sphere, Capsule, Mesh };

// A collider on "Target" (at the origin, 1 across, under "Holder") and a second parent "Dock" at z 4.
struct ChangeScene {
  SceneObject* holder;
  SceneObject* target;
  SceneObject* dock;
  Collider* collider;
  template <typename T>
  T& As() {
    // The cast is unchecked, so T must be the collider type that Build added for the case's Shape.
    return *static_cast<T*>(collider);
  }
};

struct Change {
  // The scene and world come in as arguments because the table of cases is built outside the
  // fixture, so its lambdas have no scene to capture. Only a change that acts on the world itself,
  // such as Destroy, needs the second one.
  std::function<void(ChangeScene&, World&)> apply;
  float distance;  // of the ray's hit from z -10 along +z; < 0: no hit
};

struct ChangeCase {
  const char* name;
  Shape shape;
  // Changes are applied to one scene in turn without a reset, so each distance holds only after
  // all the changes before it. Inserting or reordering one shifts the expected values that follow.
  std::vector<Change> changes;  // each followed by a query
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
// instead of the struct's raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

// A square of two triangles across the ray at depth z.
bool SquareAt(MeshCollider& mesh, float z) {
  // The triangles share the diagonal from (-1, -1) to (1, 1), so a ray along x = y = 0 meets the
  // square on that shared edge. The result is SetMesh's own, which callers check.
  return mesh.SetMesh({{-1, -1, z}, {1, -1, z}, {1, 1, z}, {-1, 1, z}}, {0, 1, 2, 0, 2, 3});
}

class ChangeTest : public PhysicsTest {
 protected:
  // Whatever the shape, the near surface must lie at z -0.5, because the parameterized test
  // expects 9.5 before any change. A new shape has to keep to that.
  ChangeScene Build(Shape shape) {
    ChangeScene s{};
    s.holder = world.CreateObject("Holder");
    s.dock = world.CreateObject("Dock");
    s.dock->transform().SetPosition(Vec3(0, 0, 4));
    // Target starts as Holder's child so that moving, turning, scaling or deactivating Holder can
    // be tested through it; Dock stays empty until a case re-parents Target.
    s.target = world.CreateObject("Target", &s.holder->transform());
    switch (shape) {
      case Shape::Box: s.collider = s.target->AddComponent<BoxCollider>(); break;
      case Shape::Sphere: s.collider = s.target->AddComponent<SphereCollider>(); break;
      case Shape::Capsule: {
        auto* capsule = s.target->AddComponent<CapsuleCollider>();
        capsule->SetHeight(4);  // upright: 1 across where the ray passes
        s.collider = capsule;
        break;
      }
      case Shape::Mesh: {
        auto* mesh = s.target->AddComponent<MeshCollider>();
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(SquareAt(*mesh, -0.5f));
        s.collider = mesh;
        break;
      }
    }
    return s;
  }

  // The result is 10 plus the z of the nearest solid surface on the axis: a box 1 across at z 3
  // has its near face at 2.5 and gives 12.5. A miss gives -1, which a hit cannot be mistaken for.
  float RayDistance() {
    RaycastHit hit;
    // Triggers are ignored, and the case that turns the collider into a trigger relies on this to
    // expect a miss. The reach of 30 ends at z 20, beyond the farthest surface in the table.
    if (!physics->Raycast(Vec3(0, 0, -10), Vec3(0, 0, 1), 30, LayerMask::All(), &hit, QueryTriggers::Ignore)) return -1;
    return hit.distance;
  }
};

class ColliderChanges : public ChangeTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ColliderChanges, AreSeenByTheNextQueryWithoutAStep) {
  ChangeScene s = Build(GetParam().shape);
  // This is the only step in the test. It lets the world take in the collider first, so that what
  // follows tests changes to a known collider and not its first appearance.
  world.Step(1);
  EXPECT_NEAR(RayDistance(), 9.5f, 1e-3f);
  int n = 0;
  for (const Change& c : GetParam().changes) {
    c.apply(s, world);
    // The index in the message counts from 0 and tells which entry of the case's list failed.
    EXPECT_NEAR(RayDistance(), c.distance, 1e-3f) << "after change " << n;
    ++n;
  }
}

// Expected distances are 10 plus the near face's z. In ReParented, Target joins Dock at z 4
// keeping its local position of 0, so its face is at 3.5 and the ray gives 13.5. Dock at 6 gives
// 15.5. Going back to Holder at -5 with its world position kept makes the local z 11, so Holder at
// -4 puts Target at 7 and the ray gives 16.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColliderChanges,
    ::testing::Values(
        ChangeCase{"MovedAgainAndAgain",
                   Shape::Box,
                   {{[](ChangeScene& s, World&) { s.target->transform().SetPosition(Vec3(0, 0, 3)); }, 12.5f},
                    {[](ChangeScene& s, World&) { s.target->transform().Translate(Vec3(0, 0, -1)); }, 11.5f},
                    {[](ChangeScene& s, World&) { s.target->transform().SetPosition(Vec3(3, 0, 0)); }, -1}}},
        ChangeCase{"ParentMovedAndTurned",
                   Shape::Box,
                   {{[](ChangeScene& s, World&) { s.holder->transform().SetPosition(Vec3(0, 0, 2)); }, 11.5f},
                    {[](ChangeScene& s, World&) { s.target->transform().SetLocalPosition(Vec3(0, 0, 1)); }, 12.5f},
                    // Turned half round the y axis: the child at +1 in z goes to -1.
                    {[](ChangeScene& s, World&) { s.holder->transform().SetEulerAngles(Vec3(0, 180, 0)); }, 10.5f}}},
        ChangeCase{"ParentScaled",
                   Shape::Box,
                   {{[](ChangeScene& s, World&) { s.holder->transform().SetLocalScale(Vec3(3)); }, 8.5f},
                    {[](ChangeScene& s, World&) { s.holder->transform().SetLocalScale(Vec3(1)); }, 9.5f}}},
        ChangeCase{"Resized",
                   Shape::Box,
                   {{[](ChangeScene& s, World&) { s.As<BoxCollider>().SetSize(Vec3(1, 1, 3)); }, 8.5f},
                    {[](ChangeScene& s, World&) { s.As<BoxCollider>().SetSize(Vec3(1, 1, 5)); }, 7.5f}}},
        // A box made larger or smaller takes its new size where it is, its centre where the
        // object's pose puts it.
        ChangeCase{"ResizedWithItsCentreOff",
                   Shape::Box,
                   {{[](ChangeScene& s, World&) { s.collider->SetCenter(Vec3(0, 0, -1)); }, 8.5f},
                    {[](ChangeScene& s, World&) { s.As<BoxCollider>().SetSize(Vec3(1, 1, 3)); }, 7.5f},
                    {[](ChangeScene& s, World&) { s.collider->SetCenter(Vec3(0, 0, 1)); }, 9.5f},
                    {[](ChangeScene& s, World&) { s.As<BoxCollider>().SetSize(Vec3(1, 1, 0.4f)); }, 10.8f}}},
        ChangeCase{"ScaledAndMovedAtOnce",
                   Shape::Box,
                   {{[](ChangeScene& s, World&) {
                       // Both changes come before one query, and losing either shows: together the
                       // face is at 2 - 1.5 = 0.5, giving 10.5, while the scale alone would give
                       // 8.5 and the move alone 11.5.
                       s.target->transform().SetLocalScale(Vec3(1, 1, 3));
                       s.target->transform().SetPosition(Vec3(0, 0, 2));
                     },
                     10.5f},
                    {[](ChangeScene& s, World&) {
                       // The face is now at -2 - 0.25 = -2.25, giving 7.75.
                       s.target->transform().SetLocalScale(Vec3(2, 2, 0.5f));
                       s.target->transform().SetPosition(Vec3(0, 0, -2));
                     },
                     7.75f}}},
        ChangeCase{"CentreMoved",
                   Shape::Box,
                   {{[](ChangeScene& s, World&) { s.collider->SetCenter(Vec3(0, 0, -1)); }, 8.5f},
                    {[](ChangeScene& s, World&) { s.collider->SetCenter(Vec3(0, 2, 0)); }, -1}}},
        ChangeCase{"MadeATriggerAndSolidAgain",
                   Shape::Box,
                   {{[](ChangeScene& s, World&) { s.collider->SetTrigger(true); }, -1},
                    {[](ChangeScene& s, World&) { s.collider->SetTrigger(false); }, 9.5f}}},
        ChangeCase{
            "SphereGrown", Shape::Sphere, {{[](ChangeScene& s, World&) { s.As<SphereCollider>().SetRadius(2); }, 8}}},
        ChangeCase{"CapsuleLaidAlongTheRay",
                   Shape::Capsule,
                   {{[](ChangeScene& s, World&) { s.As<CapsuleCollider>().SetDirection(2); }, 8}}},
        ChangeCase{"ReMeshed",
                   Shape::Mesh,
                   {{[](ChangeScene& s, World&) { EXPECT_TRUE(SquareAt(s.As<MeshCollider>(), -2)); }, 8},
                    {[](ChangeScene& s, World&) { EXPECT_FALSE(s.As<MeshCollider>().SetMesh({}, {})); }, -1},
                    {[](ChangeScene& s, World&) { EXPECT_TRUE(SquareAt(s.As<MeshCollider>(), 1)); }, 11}}},
        ChangeCase{"DisabledAndEnabled",
                   Shape::Box,
                   {{[](ChangeScene& s, World&) { s.collider->SetEnabled(false); }, -1},
                    {[](ChangeScene& s, World&) { s.target->transform().SetPosition(Vec3(0, 0, 1)); }, -1},
                    {[](ChangeScene& s, World&) { s.collider->SetEnabled(true); }, 10.5f}}},
        ChangeCase{"ParentDeactivatedMovedAndActivated",
                   Shape::Box,
                   {{[](ChangeScene& s, World&) { s.holder->SetActive(false); }, -1},
                    {[](ChangeScene& s, World&) { s.holder->transform().SetPosition(Vec3(0, 0, 1)); }, -1},
                    {[](ChangeScene& s, World&) { s.holder->SetActive(true); }, 10.5f}}},
        ChangeCase{
            "ReParented",
            Shape::Box,
            {{[](ChangeScene& s, World&) { s.target->transform().SetParent(&s.dock->transform(), false); }, 13.5f},
             {[](ChangeScene& s, World&) { s.dock->transform().SetPosition(Vec3(0, 0, 6)); }, 15.5f},
             // Moving the old parent no longer moves it.
             {[](ChangeScene& s, World&) { s.holder->transform().SetPosition(Vec3(0, 0, -5)); }, 15.5f},
             {[](ChangeScene& s, World&) { s.target->transform().SetParent(&s.holder->transform(), true); }, 15.5f},
             {[](ChangeScene& s, World&) { s.holder->transform().SetPosition(Vec3(0, 0, -4)); }, 16.5f}}},
        ChangeCase{"Destroyed", Shape::Box, {{[](ChangeScene& s, World& w) { w.Destroy(s.target); }, -1}}}),
    [](const auto& info) { return std::string(info.param.name); });

using BodyChanges = ChangeTest;

TEST_F(BodyChanges, APartMovedOnItsBodyAndAKinematicBodyMovedByCodeAreSeenByTheNextRay) {
  SceneObject* ship = world.CreateObject("Ship");
  // Without gravity the ship stays at the origin through the steps, so the distances depend on the
  // code's moves alone.
  ship->AddComponent<RigidBody>()->useGravity = false;
  SceneObject* wing = world.CreateObject("Wing", &ship->transform());
  wing->AddComponent<BoxCollider>();
  // The gate waits at x 5, off the ray, until it is moved in front of the wing.
  SceneObject* gate = Box("Gate", Vec3(5, 0, 0), Vec3(1));
  auto* gateBody = gate->AddComponent<RigidBody>();
  gateBody->isKinematic = true;
  world.Step(1);
  EXPECT_NEAR(RayDistance(), 9.5f, 1e-3f);
  wing->transform().SetLocalPosition(Vec3(0, 0, 2));
  EXPECT_NEAR(RayDistance(), 11.5f, 1e-3f);
  // The wing is centred at z 2, so a depth of 3 brings its near face to 0.5.
  wing->GetComponent<BoxCollider>()->SetSize(Vec3(1, 1, 3));
  EXPECT_NEAR(RayDistance(), 10.5f, 1e-3f);
  gate->transform().SetPosition(Vec3(0, 0, -3));
  EXPECT_NEAR(RayDistance(), 6.5f, 1e-3f);
  // A step between the two gate moves checks that a kinematic body's move is still seen after the
  // world has stepped with the earlier one.
  world.Step(1);
  gate->transform().SetPosition(Vec3(0, 0, -4));
  EXPECT_NEAR(RayDistance(), 5.5f, 1e-3f);
}

// A floor made larger under a body at rest holds it as before, with no touch ended or begun;
// made smaller away from under it, it lets the body fall.
TEST_F(BodyChanges, AFloorResizedUnderABodyAtRestHoldsItOrLetsItGo) {
  SceneObject* floor = Box("Floor", Vec3(0, -0.5f, 0), Vec3(1));
  // Only x and z grow, so the floor's top stays at y 0 and the crate rests with its centre at 0.5.
  floor->transform().SetLocalScale(Vec3(4, 1, 4));
  RigidBody* crate = BoxBody("Crate", Vec3(0, 0.5f, 0), Vec3(1));
  Log(&crate->object());
  world.Step(50);
  ASSERT_NEAR(crate->transform().Position().y, 0.5f, 0.05f);
  // Drops the landing's own entry, so anything logged from here on comes from the resizing.
  journal.clear();
  // The first three rows keep the floor's top at y 0. In the second, the centre of -0.25 is scaled
  // by 2 to -0.5, so the box is centred at y -1 with a half height of 1. The last row moves the
  // floor to x 2.5 to 3.5, clear of the crate, and must stay last because nothing puts the fallen
  // crate back.
  const struct {
    Vec3 scale, centre;
    bool holds;
  } steps[] = {{Vec3(6, 1, 6), Vec3(0), true},
               {Vec3(3, 2, 3), Vec3(0, -0.25f, 0), true},
               {Vec3(2, 1, 2), Vec3(0), true},
               {Vec3(1, 1, 1), Vec3(3, 0, 0), false}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.scale.x);
    floor->transform().SetLocalScale(step.scale);
    floor->GetComponent<BoxCollider>()->SetCenter(step.centre);
    world.Step(25);
    if (step.holds) {
      EXPECT_NEAR(crate->transform().Position().y, 0.5f, 0.05f);
      // The message is evaluated only when the check fails, so front() is not called on an empty
      // journal.
      EXPECT_TRUE(journal.empty()) << journal.front();
    } else {
      EXPECT_LT(crate->transform().Position().y, 0);
      // Only the crate has a listener, so the floor's side of the ended touch leaves no entry.
      EXPECT_EQ(journal, std::vector<std::string>{"Crate:End:Floor"});
    }
  }
}

TEST_F(BodyChanges, OverlapSeesAMoveAndAResizeWithoutAStep) {
  SceneObject* box = Box("Box", Vec3(5, 0, 0), Vec3(1));
  auto found = [&] { return physics->OverlapSphere(Vec3(0), 0.2f, LayerMask::All()).size(); };
  world.Step(1);
  EXPECT_EQ(found(), 0u);
  // The box now spans x 0 to 1 and reaches the sphere's centre.
  box->transform().SetPosition(Vec3(0.5f, 0, 0));
  EXPECT_EQ(found(), 1u);
  // Shrunk about x 0.5, the box starts at 0.4, beyond the sphere's radius of 0.2.
  box->GetComponent<BoxCollider>()->SetSize(Vec3(0.2f));
  EXPECT_EQ(found(), 0u);
  // The offset of -0.5 cancels the object's x of 0.5 and puts the small box on the sphere's
  // centre.
  box->GetComponent<BoxCollider>()->SetCenter(Vec3(-0.5f, 0, 0));
  EXPECT_EQ(found(), 1u);
}

}  // namespace
}  // namespace physicstest
