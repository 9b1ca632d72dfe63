// The autopilot's planner: given the level's floors, where each obstacle will be over the next
// frames and the ship's state, it flies a few candidate plans forward in a model of the ship's
// motion and picks one that stays on the floors and clear of every obstacle. A plan is a lane
// across the floor, how soon to line up with the next floor and, when no lane is clear on its
// own, one jump at a chosen frame.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace game::autopilot {

using platform::Quat;
using platform::Vec3;

// A floor: an axis-aligned box whose top the ship flies on.
struct Box {
  Vec3 min, max;
};

// An obstacle's box at one moment.
struct Solid {
  Vec3 centre, half;
  Quat rotation;
};

// path[i] is where the obstacle is after i + 1 more frames; a still one has a single entry.
struct Obstacle {
  std::vector<Solid> path;
  Box reach;  // bounds every entry of the path
  const Solid& At(int frame) const { return path[std::min<size_t>(frame, path.size() - 1)]; }
};

struct Level {
  std::vector<Box> floors;
  std::vector<Obstacle> obstacles;
};

struct Ship {
  Vec3 position;
  float verticalSpeed = 0;
  bool grounded = false;     // the ground probe finds floor: a jump works now
  bool jumpPressed = false;  // the jump key went down last frame; the game reads it this frame
  float speed = 0;           // forward
  float sideSpeed = 0;       // sideways at a full axis
  Vec3 boxCentre{0, 0.25f, 0}, boxHalf{0.4f, 0.25f, 0.5f};  // the collider, relative to the position
  float probeHeight = 0, probeLength = 1.1f;                // the ground ray, from the position up
  float jumpSpeed = 8, gravity = 20;
};

inline constexpr int kLanes = 9;  // from one edge of the floor (0) to the other (kLanes - 1)

struct Plan {
  int lane = kLanes / 2;
  int jumpAt = -1;          // frames from now, or -1 for no jump of its own (gaps are still jumped)
  bool lateLineUp = false;  // line up with the next floor at the last moment, not in good time
};

struct Control {
  float axis = 0;
  bool jump = false;
};

class Planner {
 public:
  Planner(const Level& level, float dt, int frames);

  // Frames the plan flies before the ship would crash or fall; `frames` when it stays clear.
  int Survives(Ship ship, const Plan& plan) const;
  // The inputs of the plan's first frame. A jump pressed now takes the ship up in the next one.
  Control First(const Ship& ship, const Plan& plan) const { return ControlAt(ship, plan, 0); }

  // The best plan: the clear lane with most room on both sides (then the one nearest
  // `previous`), else a committed jump plan that is still clear, else the clear jump plan with
  // the most room in lane and in timing, else the one that flies longest.
  Plan Choose(const Ship& ship, const Plan& previous, const Plan* committedJump) const;

 private:
  struct Floors {
    const Box* current = nullptr;  // under the ship
    const Box* next = nullptr;     // the next one ahead
  };
  Floors Around(const Ship& ship) const;
  float LaneTarget(const Floors& f, const Ship& ship, const Plan& plan) const;
  bool GapJumpDue(const Floors& f, const Ship& ship) const;
  Control ControlAt(const Ship& ship, const Plan& plan, int frame) const;
  bool Step(Ship& ship, Control control, int frame) const;  // false when the ship crashes or falls

  const Level& level_;
  float dt_;
  int frames_;
  float lowestFloor_;  // a ship below it is falling for good
};

// Whether two oriented boxes overlap (separating axes).
bool Overlap(const Solid& a, const Solid& b);

}  // namespace game::autopilot
