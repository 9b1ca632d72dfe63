// World poses are worked out once and kept: every change above a transform must reach it.
#include <gtest/gtest.h>

#include "platform/core/World.h"

using namespace platform;

namespace {

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, KeptWorldPosesFollowEveryChangeAbove) {
  World world;
  world.scenes().NewEmptyScene("Test");
  Transform& root = world.CreateObject("root")->transform();
  Transform& middle = world.CreateObject("middle", &root)->transform();
  Transform& leaf = world.CreateObject("leaf", &middle)->transform();
  middle.SetLocalPosition({1, 0, 0});
  leaf.SetLocalPosition({0, 0, 2});
  ExpectNear(leaf.Position(), {1, 0, 2});
  uint64_t seen = leaf.Version();

  root.SetPosition({10, 0, 0});
  EXPECT_NE(leaf.Version(), seen) << "a move above is a new version below";
  ExpectNear(leaf.Position(), {11, 0, 2});
  root.SetEulerAngles({0, 90, 0});
  ExpectNear(leaf.Position(), {12, 0, -1});
  ExpectNear(leaf.Forward(), {1, 0, 0});
  root.SetLocalScale({2, 2, 2});
  ExpectNear(leaf.Position(), {14, 0, -2});
  ExpectNear(leaf.InverseTransformPoint(leaf.Position()), {0, 0, 0});

  // Asked twice in a row, then the middle moves: the leaf does not keep the old answer.
  ExpectNear(middle.Position(), {10, 0, -2});
  middle.SetLocalPosition({0, 0, 0});
  ExpectNear(leaf.Position(), {14, 0, 0});

  // Reparented with its pose kept, then moved with its new parent.
  Transform& other = world.CreateObject("other")->transform();
  leaf.SetParent(&other);
  ExpectNear(leaf.Position(), {14, 0, 0});
  other.SetPosition({0, 5, 0});
  ExpectNear(leaf.Position(), {14, 5, 0});
  root.SetPosition({0, 0, 0});
  ExpectNear(leaf.Position(), {14, 5, 0});  // no longer below the root
  leaf.SetPosition({1, 2, 3});
  ExpectNear(leaf.Position(), {1, 2, 3});
  ExpectNear(leaf.LocalPosition(), {1, -3, 3});
}

}  // namespace
