// Camera projections between screen pixels (origin top left) and the world, and renderer bounds.
#include "RenderTestSupport.h"

using namespace platform;

namespace {

using RenderCamera = rendertest::RenderWorld;

// The tolerance is absolute and applies to each component on its own, so a caller comparing values
// that grow with depth has to pass a wider one.
void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(RenderCamera, TheScreenCentreRayRunsAlongTheCameraForward) {
  // Pitch, yaw and roll are mixed, and one pitch is a steep 80 degrees, so a ray that is right
  // only for an unturned camera fails.
  const Vec3 rotations[] = {{0, 0, 0}, {30, 0, 0}, {0, 90, 0}, {-20, 135, 10}, {80, 200, 0}};
  for (Vec3 euler : rotations) {
    SCOPED_TRACE(testing::Message() << "euler " << euler.x << " " << euler.y << " " << euler.z);
    Camera* cam = MakeCamera({3, -2, 7}, euler);
    // The pixel 270, 480 is the middle of a 540 by 960 screen.
    Ray ray = cam->ScreenPointToRay({270, 480});
    ExpectNear(ray.direction, cam->transform().Forward());
    // Rays start on the near plane and not at the camera itself, hence the step of nearClip along
    // the forward direction.
    ExpectNear(ray.origin, cam->transform().Position() + cam->transform().Forward() * cam->nearClip);
    world.Destroy(&cam->object());
    world.Step(1);
  }
}

TEST_F(RenderCamera, ScreenAxesMatchTheWorld) {
  Camera* cam = MakeCamera({0, 0, 0});
  Vec3 right = cam->WorldToScreenPoint({1, 0, 10});
  Vec3 up = cam->WorldToScreenPoint({0, 1, 10});
  Vec3 centre = cam->WorldToScreenPoint({0, 0, 10});
  ExpectNear(centre, {270, 480, 10});
  EXPECT_GT(right.x, centre.x);  // +X is right on screen
  EXPECT_LT(up.y, centre.y);     // +Y is up, and screen y grows downwards
  // A 60 degree view: the top edge of the screen is tan(30) * depth above the axis.
  Vec3 top = cam->ScreenToWorldPoint({270, 0, 10});
  // At depth 10 this is about 0.577 * 10 = 5.77. The positive sign also confirms that pixel row 0
  // is the top of the view.
  EXPECT_NEAR(top.y, std::tan(glm::radians(30.0f)) * 10, 1e-3f);
  // Behind the camera reads as a negative depth.
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0);
}

TEST_F(RenderCamera, ScreenAndWorldPointsRoundTrip) {
  struct Case {
    Vec3 euler;
    bool orthographic;
  };
  const Case cases[] = {{{0, 0, 0}, false}, {{25, -40, 0}, false}, {{10, 70, 5}, true}};
  for (const Case& c : cases) {
    Camera* cam = MakeCamera({1, 2, 3}, c.euler);
    cam->orthographic = c.orthographic;
    // The third component is the depth in front of the camera, here 5, 40 and 1.
    for (Vec3 p : {Vec3(100, 200, 5), Vec3(500, 900, 40), Vec3(270, 480, 1)}) {
      // This local hides the fixture's world until the inner loop ends; the Destroy and Step calls
      // after it use the fixture's again.
      Vec3 world = cam->ScreenToWorldPoint(p);
      // The allowed error grows with depth: 0.08 at depth 40, but 0.002 at depth 1.
      ExpectNear(cam->WorldToScreenPoint(world), p, 2e-3f * std::max(1.0f, p.z));
      // The ray through that pixel passes through the point.
      Ray ray = cam->ScreenPointToRay(Vec2(p));
      Vec3 toPoint = world - ray.origin;
      // Projecting the offset onto the ray gives the nearest point on it. If the ray missed the
      // world point, GetPoint would differ by the sideways distance.
      float along = glm::dot(toPoint, ray.direction);
      ExpectNear(ray.GetPoint(along), world, 2e-3f * std::max(1.0f, p.z));
    }
    world.Destroy(&cam->object());
    world.Step(1);
  }
}

TEST_F(RenderCamera, TheFirstActiveEnabledCameraIsMain) {
  Camera* a = MakeCamera({0, 0, 0});
  Camera* b = MakeCamera({0, 0, 1});
  // With both cameras usable, the one made first wins.
  EXPECT_EQ(Camera::Main(), a);
  // A camera can drop out in two ways, by its own enabled flag or by its object going inactive.
  // With none left the result is null, so users of Main have to expect that.
  a->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), b);
  b->object().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(RenderCamera, WorldBoundsOfMovedScaledAndTurnedBoxes) {
  struct Case {
    Vec3 position, scale, euler, size;
  };
  // The box mesh has unit size, so unturned its bounds equal the scale. A 90 degree turn swaps x
  // and z, making 2, 3, 4 into 4, 3, 2; at 45 degrees a unit square spans its diagonal, about
  // 1.414.
  const Case cases[] = {
      {{1, 2, 3}, {2, 3, 4}, {0, 0, 0}, {2, 3, 4}},
      {{0, 0, 0}, {2, 3, 4}, {0, 90, 0}, {4, 3, 2}},
      {{-5, 0, 1}, {1, 1, 1}, {0, 45, 0}, {std::sqrt(2.0f), 1, std::sqrt(2.0f)}},
  };
  for (const Case& c : cases) {
    SceneObject* o = MakeBox("B", c.position, Color{});
    o->transform().SetLocalScale(c.scale);
    o->transform().SetEulerAngles(c.euler);
    Bounds b = o->GetComponent<MeshRenderer>()->WorldBounds();
    ExpectNear(b.center, c.position);
    ExpectNear(b.size, c.size);
  }
  // A child inherits its parent's scale.
  SceneObject* parent = world.CreateObject("P");
  parent->transform().SetLocalScale({2, 2, 2});
  SceneObject* child = MakeBox("C", {0, 0, 0}, Color{});
  // Passing false keeps the child's own local scale of 1, so the parent's 2 doubles both its size
  // and its local x of 1.
  child->transform().SetParent(&parent->transform(), false);
  child->transform().SetLocalPosition({1, 0, 0});
  Bounds b = child->GetComponent<MeshRenderer>()->WorldBounds();
  ExpectNear(b.center, {2, 0, 0});
  ExpectNear(b.size, {2, 2, 2});
}

}  // namespace
