// The autopilot's planner: given the level's floors, where each obstacle will be over the next
// frames and the ship's state, it flies a few candidate plans forward in a model of the ship's
// motion and picks one that stays on the floors and clear of every obstacle. A plan is a lane
// across the floor, how soon to line up with the next floor and, when no lane is clear on its
// own, one jump at a chosen frame.
#pragma once

#include <cstdint>
#include <span>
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

// An obstacle's path: `count` entries of its level's `paths` from `first`; entry i is where the
// obstacle is after i + 1 more frames, and a still one has a single entry.
struct Obstacle {
  uint32_t first = 0, count = 0;
  Box reach;  // bounds every entry of the path
};

// One flat list per kind, so a level surveyed again and again reuses its buffers.
struct Level {
  std::vector<Box> floors;
  std::vector<Obstacle> obstacles;
  std::vector<Solid> paths;

  void Clear();
  void AddObstacle(std::span<const Solid> path);
  // Makes the entries of `paths` from `first` on, at least one, the path of a new obstacle.
  void EndObstacle(size_t first);
  const Solid& At(const Obstacle& o, int frame) const {
    return paths[o.first + std::min<uint32_t>(static_cast<uint32_t>(frame), o.count - 1)];
  }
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
  Planner() = default;  // plans nothing until Reset
  Planner(const Level& level, float dt, int frames) { Reset(level, dt, frames); }
  // Plans for another level or horizon from now on, keeping the buffers.
  void Reset(const Level& level, float dt, int frames);

  // Frames the plan flies before the ship would crash or fall; `frames` when it stays clear.
  int Survives(Ship ship, const Plan& plan) const;
  // The inputs of the plan's first frame. A jump pressed now takes the ship up in the next one.
  Control First(const Ship& ship, const Plan& plan) const { return ControlAt(ship, plan, WindowFor(ship), 0); }

  // The best plan: the clear lane with most room on both sides (then the one nearest
  // `previous`), else a committed jump plan that is still clear, else the clear jump plan with
  // the most room in lane and in timing, else the one that flies longest.
  Plan Choose(const Ship& ship, const Plan& previous, const Plan* committedJump) const;

 private:
  struct Floors {
    const Box* current = nullptr;  // under the ship
    const Box* next = nullptr;     // the next one ahead
  };
  // The floors and obstacles that can be under, around or in the way of the ship at each frame of
  // a flight from one start. The ship moves forward the same whatever the plan, so what lies
  // too far behind or ahead at a frame is left out once for every plan; the rest keep the
  // level's order.
  struct Window {
    bool built = false;
    float z = 0, speed = 0, centreZ = 0, halfZ = 0;   // of the flight it was made for
    std::vector<uint32_t> floors, obstacles;          // each frame's, one frame after another
    std::vector<uint32_t> floorsFrom, obstaclesFrom;  // where each frame's begin, and one past the last
    std::span<const uint32_t> FloorsAt(int frame) const { return Of(floors, floorsFrom, frame); }
    std::span<const uint32_t> ObstaclesAt(int frame) const { return Of(obstacles, obstaclesFrom, frame); }
    static std::span<const uint32_t> Of(const std::vector<uint32_t>& all, const std::vector<uint32_t>& from,
                                        int frame) {
      return std::span<const uint32_t>(all).subspan(from[frame], from[frame + 1] - from[frame]);
    }
  };
  const Window& WindowFor(const Ship& start) const;
  Floors Around(const Ship& ship, const Window& w, int frame) const;
  float LaneTarget(const Floors& f, const Ship& ship, const Plan& plan) const;
  bool GapJumpDue(const Floors& f, const Ship& ship) const;
  Control ControlAt(const Ship& ship, const Plan& plan, const Window& w, int frame) const;
  // False when the ship crashes or falls.
  bool Step(Ship& ship, Control control, const Window& w, int frame) const;

  const Level* level_ = nullptr;
  mutable Window window_;
  float dt_ = 0;
  int frames_ = 0;
  float lowestFloor_ = 0;  // a ship below it is falling for good
};

// The axis-aligned box around an oriented one.
Box BoundsOf(const Solid& s);
// Whether two oriented boxes overlap (separating axes).
bool Overlap(const Solid& a, const Solid& b);

}  // namespace game::autopilot
