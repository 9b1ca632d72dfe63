// The autopilot's planner: given the level's floors, where each obstacle will be over the next
// frames and the ship's state, it flies a few candidate plans forward in a model of the ship's
// motion and picks one that stays on the floors and clear of every obstacle. A plan is a lane
// across the floor, how soon to line up with the next floor and, when no lane is clear on its
// own, one jump at a chosen frame.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace game::autopilot {

using platform::Quat;
using platform::Vec3;

// A floor: an axis-aligned box whose top the ship flies on.
struct Box {
  Vec3 min, max;
  bool operator==(const Box&) const = default;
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
  std::vector<Box> crystals;  // the triggers of the crystals still to pick up

  void Clear();
  void AddObstacle(std::span<const Solid> path);
  // Makes the entries of `paths` from `first` on, at least one, the path of a new obstacle.
  void EndObstacle(size_t first);
  // The entry of `paths` where the obstacle is `frame` frames from now.
  uint32_t EntryAt(const Obstacle& o, int frame) const {
    return o.first + std::min<uint32_t>(static_cast<uint32_t>(frame), o.count - 1);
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
  Control First(const Ship& ship, const Plan& plan) const;

  // The best plan: the clear lane that picks up most crystals, when one picks up any (then the
  // one nearest `previous`); else the clear lane with most room on both sides (then the one nearest
  // `previous`), else a committed jump plan that is still clear, else the clear jump plan with
  // the most room in lane and in timing, else the one that flies longest. A lane chosen so is
  // kept for the next kKeptFrames choices while the ship is where its flight put it and the
  // level's floors and obstacles are the same ones: it is flown afresh each time, its neighbours
  // are taken to be as clear as they were.
  static constexpr int kKeptFrames = 3;
  Plan Choose(const Ship& ship, const Plan& previous, const Plan* committedJump) const;

 private:
  struct Floors {
    const Box* current = nullptr;  // under the ship
    const Box* next = nullptr;     // the next one ahead
  };
  // Where the lanes run over the floor under the ship (or the next one) and whether a gap or a
  // step ahead is to be jumped now: all of it but the lane comes from the floors and how far the
  // ship has come.
  struct Lanes {
    bool floor = false;  // false: no floor to keep to, the ship flies straight on
    float lo = 0, hi = 0;
    bool bend = false;  // the lane bends to where this floor overlaps the next
    float bendLo = 0, bendHi = 0, toEnd = 0;
    float takeOffFrom = 0;  // where a jump over the gap or onto the step ahead is due
    bool gapJumpDue = false;
  };
  // The lanes at one frame of a flight above one floor (or none). The next floor ahead only
  // depends on the ship's place across when two floors ahead begin side by side.
  struct Route {
    bool built = false;
    bool nextFixed = false;
    uint32_t candidatesFrom = 0, candidatesTo = 0;  // the floors that may be next, in the level's order
    Lanes lanes;                                    // when nextFixed
  };
  // What the plans meet at each frame of a flight from one start. Every plan's ship moves forward
  // the same, so each floor and obstacle is tested forward once for all of them: a frame lists,
  // in the level's order, only those in reach forward for each test of that frame.
  struct Window {
    struct Frame {
      float z = 0;  // the ship's forward place as the frame begins
      // Where the frame's entries begin in each list; the next frame's begin ends them.
      uint32_t around = 0, support = 0, faces = 0, probe = 0, obstacles = 0, routes = 0;
      uint32_t crystals = 0;  // one bit for each of the first 32 crystals in reach forward as it ends
    };
    bool built = false;
    uint32_t crystals = 0;            // the crystals' bits of all the frames: what a flight may pick up
    Ship key;                         // the flight's start: its forward place and everything but its motion
    std::vector<Frame> frames;        // one more than the horizon, whose begins end the last frame
    std::vector<const Box*> around;   // under the ship as the frame begins, for its control
    std::vector<Box> support, faces;  // under the ship's box as it ends; faces: those beginning ahead
    std::vector<Box> probe;           // under the ground probe as it ends
    std::vector<uint32_t> obstacles;  // in reach of the ship's box as it ends
    // Worked out as the flights come to them: for each frame, no floor under the ship, then each of `around`.
    mutable std::vector<Route> routes;
    mutable std::vector<const Box*> candidates;
  };
  // The ship's motion at one frame, exactly as a flight reached it.
  struct Moment {
    Vec3 position;
    float verticalSpeed = 0;
    bool grounded = false, jumpPressed = false;
    static Moment Of(const Ship& s) { return {s.position, s.verticalSpeed, s.grounded, s.jumpPressed}; }
    void To(Ship& s) const;
    bool operator==(const Moment& o) const;  // bit for bit: the same moment flies on the same
  };
  // One flight of a lane's timely plan, frame by frame: where it was and what it did, up to the
  // frame it crashed in. A plan that finds itself at one of its moments and doing the same flies
  // on exactly as it did; a jump plan begins from it.
  struct Trail {
    std::vector<Moment> moments;  // at the start of each frame flown, the fatal one included
    std::vector<Control> controls;
    int survived = 0;
    int crystals = 0;  // picked up on the way
  };
  // Where the jump plans of one lane were at each frame after their take-off, so that a later one
  // that comes to the same moment knows how it ends.
  struct Seen {
    std::vector<Moment> moments;
    std::vector<int> by;          // the take-off frame of the plan that was there, or -1
    std::vector<int> survivedBy;  // frames flown by the plan taking off at each frame
  };
  // The separating axes between an obstacle's box at one frame and the ship's unturned box: the
  // obstacle's reach along each, and what the ship's half sizes weigh on it.
  struct Axes {
    struct Axis {
      Vec3 direction;
      float reach = 0;
      Vec3 weights;
    };
    std::array<Axis, 15> axes;
    int count = 0;
  };

  const Window& WindowFor(const Ship& start) const;
  void BuildRoute(Route& r, const Window& w, int frame, const Box* current) const;
  Lanes LanesOf(const Floors& f, const Ship& ship) const;
  const Box* NextAmong(const Route& r, const Window& w, float x) const;
  // Where the plan's lane runs across, for a ship at `x` flying at `speed` forward and `sideSpeed`
  // sideways at a full axis.
  static float LaneTarget(const Lanes& lanes, float x, float speed, float sideSpeed, const Plan& plan);
  // Where the ship takes off for the next floor when a gap or a step lies before it; infinity when none does.
  float TakeOffFrom(const Floors& f, const Ship& ship) const;
  // The ship must be at the start of `frame` of a flight from the window's start.
  Control ControlAt(const Ship& ship, const Plan& plan, const Window& w, int frame) const;
  // False when the ship crashes or falls.
  bool Step(Ship& ship, Control control, const Window& w, int frame) const;
  bool Hits(uint32_t entry, const Solid& ship) const;
  // Whether the lane chosen before is kept (see Choose).
  bool Keeps(const Ship& ship, const Plan& previous, const Plan* committedJump) const;
  void Keep(int lane) const;
  // Frames flown by the lane's timely plan, its trail kept.
  int FlyTimely(const Ship& start, int lane, const Window& w) const;
  // Frames flown by a plan of the lane that flies as its timely plan until it does otherwise.
  int FlyBeside(const Ship& start, const Plan& plan, const Window& w) const;
  // Frames flown by the lane's plan jumping at `at`.
  int FlyJump(const Ship& start, int lane, int at, const Window& w) const;

  const Level* level_ = nullptr;
  mutable Window window_;
  mutable std::array<Trail, kLanes> trails_;
  mutable std::array<Seen, kLanes> seen_;
  mutable std::vector<Axes> axes_;  // for each entry of the level's paths, once needed
  mutable std::vector<uint8_t> axesKnown_;
  mutable std::vector<int> jumpFlights_;  // frames flown by each lane's jump plans, lane after lane
  // The lane last chosen by a full look at every lane, and where its flight put the ship next.
  struct Kept {
    int lane = -1;   // none
    int frames = 0;  // choices it has been kept for
    Moment expected;
    std::vector<Box> floors;
    size_t obstacles = 0;
  };
  mutable Kept kept_;
  float dt_ = 0;
  int frames_ = 0;
  float lowestFloor_ = 0;  // a ship below it is falling for good
};

// The autopilot's planning frame after frame: the plan it flies and a jump it has committed to,
// which later choices keep to while it stays clear.
class Pilot {
 public:
  // A frame begins: a committed jump comes one frame closer, whether or not a ship flies.
  void NextFrame();
  // This frame's inputs for the ship on the level, looking `frames` frames of `dt` ahead.
  Control Fly(const Level& level, const Ship& ship, float dt, int frames);

 private:
  Planner planner_;
  Plan plan_;
  std::optional<Plan> committedJump_;
};

// The axis-aligned box around an oriented one.
Box BoundsOf(const Solid& s);
// Whether two oriented boxes overlap (separating axes).
bool Overlap(const Solid& a, const Solid& b);

}  // namespace game::autopilot
