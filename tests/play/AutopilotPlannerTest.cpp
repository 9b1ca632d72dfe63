// The autopilot's planner on small levels built by hand: it keeps to the free side of a wall,
// jumps a bar it cannot pass, picks the side a moving block will have left by the time the ship
// gets there, never keeps to a lane that became blocked and gives way to a better lane within a
// few frames, and its box test tells touching boxes from boxes whose bounds merely overlap.
#include <gtest/gtest.h>

#include "autopilot/Planner.h"

namespace {

using namespace game::autopilot;

constexpr float kDt = 0.02f;
constexpr int kFrames = 80;

Level Runway() {
  Level level;
  level.floors.push_back({{-2, -0.5f, -3}, {2, 0, 60}});
  return level;
}

void AddStill(Level& level, Solid s) { level.AddObstacle({&s, 1}); }

Ship ShipAt(Vec3 position) {
  Ship ship;
  ship.position = position;
  ship.grounded = true;
  ship.speed = ship.sideSpeed = 3.5f;
  ship.probeHeight = 0.3f;
  return ship;
}

TEST(AutopilotPlanner, KeepsToTheFreeSideOfAWall) {
  Level level = Runway();
  AddStill(level, {{-1.0f, 0.7f, 8}, {1.0f, 0.7f, 0.3f}, platform::Identity()});
  Ship ship = ShipAt({-0.5f, 0, 4});
  Planner planner(level, kDt, kFrames);
  EXPECT_LT(planner.Survives(ship, Plan{kLanes / 2, -1}), kFrames) << "the middle lane runs into the wall";
  Plan plan = planner.Choose(ship, Plan{}, nullptr);
  EXPECT_EQ(plan.jumpAt, -1) << "a tall wall is passed beside it, not over it";
  EXPECT_EQ(planner.Survives(ship, plan), kFrames);
  EXPECT_GT(planner.First(ship, plan).axis, 0.5f) << "heads right, away from the wall";
}

TEST(AutopilotPlanner, JumpsALowBarAcrossTheWholeFloorAtTheRightMoment) {
  Level level = Runway();
  AddStill(level, {{0, 0.25f, 9}, {2.0f, 0.2f, 0.15f}, platform::Identity()});
  Ship ship = ShipAt({0, 0, 4});
  Planner planner(level, kDt, kFrames);
  for (int lane = 0; lane < kLanes; ++lane) EXPECT_LT(planner.Survives(ship, Plan{lane, -1}), kFrames);
  Plan plan = planner.Choose(ship, Plan{}, nullptr);
  ASSERT_GE(plan.jumpAt, 0);
  EXPECT_EQ(planner.Survives(ship, plan), kFrames);
  EXPECT_LT(planner.Survives(ship, Plan{plan.lane, 0}), kFrames) << "jumping at once lands on the bar";
  EXPECT_FALSE(planner.First(ship, plan).jump) << "not yet";
}

// A tall block stands on one half of the floor and jumps to the other half at frame 30, well
// before the ship reaches it (at about frame 57 whatever it does).
void AddSwitchingBlock(Level& level, float fromX) {
  std::vector<Solid> path;
  for (int i = 0; i < kFrames; ++i) {
    float x = i < 30 ? fromX : -fromX;
    path.push_back({{x, 0.7f, 9}, {0.9f, 0.7f, 0.3f}, platform::Identity()});
  }
  level.AddObstacle(path);
}

TEST(AutopilotPlanner, TakesTheSideTheMovingBlockWillHaveLeft) {
  for (float fromX : {-1.0f, 1.0f}) {
    Level level = Runway();
    AddSwitchingBlock(level, fromX);
    Ship ship = ShipAt({0, 0, 4});
    Planner planner(level, kDt, kFrames);
    Plan plan = planner.Choose(ship, Plan{}, nullptr);
    EXPECT_EQ(planner.Survives(ship, plan), kFrames) << "block starting at x = " << fromX;
    // The ship heads for the side the block stands on now: it will have gone when the ship gets there.
    EXPECT_GT(planner.First(ship, plan).axis * fromX, 0.5f) << "block starting at x = " << fromX;
  }
}

// The ship one frame on along a plan, on a flat floor.
Ship OneFrameOn(const Planner& planner, Ship ship, const Plan& plan) {
  const Control c = planner.First(ship, plan);
  ship.position.x += c.axis * ship.sideSpeed * kDt;
  ship.position.z += ship.speed * kDt;
  return ship;
}

// The runway with one tall block at `x`; off the floor at first, the same block later stands on
// it, so that the level keeps its obstacles and the lane chosen before may be kept.
Level RunwayWithBlockAt(float x) {
  Level level = Runway();
  AddStill(level, {{x, 0.7f, 9}, {0.3f, 0.7f, 0.3f}, platform::Identity()});
  return level;
}

struct BlockCase {
  const char* what;
  float blockX;
};

TEST(AutopilotPlanner, AKeptLaneIsFlownAfreshAndGivesWayWithinAFewFrames) {
  const BlockCase cases[] = {
      // Across the middle lane: it must be left at once.
      {"block across the lane", 0},
      // Beside it, leaving it clear with less room than lanes further away: a full look soon moves over.
      {"block beside the lane", 1.0f},
  };
  for (const BlockCase& c : cases) {
    const Level level = RunwayWithBlockAt(-5);
    Ship ship = ShipAt({0, 0, 4});
    Planner planner(level, kDt, kFrames);
    Plan plan = planner.Choose(ship, Plan{}, nullptr);
    ASSERT_EQ(plan.lane, kLanes / 2) << c.what;
    // The planner keeps pointing into `level` until it is reset, so the changed runway is a level of its own.
    const Level blocked = RunwayWithBlockAt(c.blockX);
    const Plan wanted = Planner(blocked, kDt, kFrames).Choose(ship, plan, nullptr);
    ASSERT_NE(wanted.lane, plan.lane) << c.what;
    int frames = 0;
    while (plan.lane == kLanes / 2 && frames <= Planner::kKeptFrames) {
      ship = OneFrameOn(planner, ship, plan);
      planner.Reset(blocked, kDt, kFrames);
      plan = planner.Choose(ship, plan, nullptr);
      EXPECT_EQ(planner.Survives(ship, plan), kFrames) << c.what << ", frame " << frames;
      ++frames;
    }
    EXPECT_NE(plan.lane, kLanes / 2) << c.what;
    if (c.blockX == 0) {
      EXPECT_EQ(frames, 1) << c.what;
    }
  }
}

TEST(AutopilotPlanner, BoxesTouchOnlyWhenTheyReallyOverlap) {
  const Solid unit{{0, 0, 0}, {0.5f, 0.5f, 0.5f}, platform::Identity()};
  const platform::Quat turned = platform::AngleAxis(45, {0, 1, 0});
  struct Case {
    const char* what;
    Solid other;
    bool overlaps;
  };
  const Case cases[] = {
      {"apart along x", {{1.1f, 0, 0}, {0.5f, 0.5f, 0.5f}, platform::Identity()}, false},
      {"sharing a slice", {{0.95f, 0, 0}, {0.5f, 0.5f, 0.5f}, platform::Identity()}, true},
      // The turned bar's bounds reach over the cube's corner, the bar itself does not.
      {"turned bar past the corner", {{0.75f, 0, 0.75f}, {1.0f, 0.1f, 0.1f}, turned}, false},
      {"turned bar through the corner", {{0.55f, 0, 0.55f}, {1.0f, 0.1f, 0.1f}, turned}, true},
      {"inside", {{0.1f, 0.1f, 0}, {0.1f, 0.1f, 0.1f}, turned}, true},
      {"above", {{0, 1.3f, 0}, {2, 0.2f, 2}, turned}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Overlap(unit, c.other), c.overlaps) << c.what;
    EXPECT_EQ(Overlap(c.other, unit), c.overlaps) << c.what;
  }
}

}  // namespace
