#include "autopilot/Planner.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game::autopilot {
namespace {

// Room kept between the ship and an obstacle in the model, for what the model does not know
// (the physics' contact margins, the ship touching down a frame late).
constexpr Vec3 kObstacleMargin{0.1f, 0.06f, 0.1f};
// Room kept between the ship's side and a floor's edge when choosing lanes.
constexpr float kEdgeMargin = 0.15f;

// Seconds from take-off until the falling ship passes `height` above its take-off floor.
float AirtimeTo(const Ship& s, float height) {
  float disc = s.jumpSpeed * s.jumpSpeed - 2 * s.gravity * height;
  if (disc < 0) return -1;
  return (s.jumpSpeed + std::sqrt(disc)) / s.gravity;
}
// Seconds until a rising ship is `height` above its take-off floor.
float RiseTime(const Ship& s, float height) {
  float disc = s.jumpSpeed * s.jumpSpeed - 2 * s.gravity * height;
  if (disc < 0) return -1;
  return (s.jumpSpeed - std::sqrt(disc)) / s.gravity;
}

bool Under(const Box& b, Vec3 p, float marginX, float marginZ) {
  return p.x >= b.min.x - marginX && p.x <= b.max.x + marginX && p.z >= b.min.z - marginZ && p.z <= b.max.z + marginZ;
}

// Whether a floor lies under any part of a box seen from above.
bool UnderFootprint(const Box& b, Vec3 centre, Vec3 half) {
  return b.min.x < centre.x + half.x && b.max.x > centre.x - half.x && b.min.z < centre.z + half.z &&
         b.max.z > centre.z - half.z;
}

bool BoundsOverlap(const Box& a, Vec3 centre, Vec3 half) {
  return a.min.x <= centre.x + half.x && a.max.x >= centre.x - half.x && a.min.y <= centre.y + half.y &&
         a.max.y >= centre.y - half.y && a.min.z <= centre.z + half.z && a.max.z >= centre.z - half.z;
}

// The lane index with the most clear lanes on both sides of it (the floor's edges count as
// blocked), capped so that any lane well inside a clear stretch will do; then the one nearest
// `previous`, then the middle one.
int BestLane(const std::array<bool, kLanes>& clear, int previous) {
  int best = -1, bestRoom = -1, bestMove = 0;
  for (int lane = 0; lane < kLanes; ++lane) {
    if (!clear[lane]) continue;
    int below = lane, above = lane;
    while (below >= 0 && clear[below]) --below;
    while (above < kLanes && clear[above]) ++above;
    int room = std::min({lane - below, above - lane, 3});
    int move = std::abs(lane - previous) * 16 + std::abs(lane - kLanes / 2);
    if (room > bestRoom || (room == bestRoom && move < bestMove)) {
      best = lane;
      bestRoom = room;
      bestMove = move;
    }
  }
  return best;
}

}  // namespace

Box BoundsOf(const Solid& s) {
  glm::mat3 r = glm::mat3_cast(s.rotation);
  Vec3 extent(0);
  for (int i = 0; i < 3; ++i) extent += glm::abs(r[i]) * s.half[i];
  return {s.centre - extent, s.centre + extent};
}

void Level::Clear() {
  floors.clear();
  obstacles.clear();
  paths.clear();
}

void Level::AddObstacle(std::span<const Solid> path) {
  const size_t first = paths.size();
  paths.insert(paths.end(), path.begin(), path.end());
  EndObstacle(first);
}

void Level::EndObstacle(size_t first) {
  Obstacle o;
  o.first = static_cast<uint32_t>(first);
  o.count = static_cast<uint32_t>(paths.size() - first);
  o.reach = BoundsOf(paths[first]);
  for (size_t i = first; i < paths.size(); ++i) {
    Box b = BoundsOf(paths[i]);
    o.reach.min = glm::min(o.reach.min, b.min);
    o.reach.max = glm::max(o.reach.max, b.max);
  }
  obstacles.push_back(o);
}

void Planner::Reset(const Level& level, float dt, int frames) {
  level_ = &level;
  dt_ = dt;
  frames_ = frames;
  window_.built = false;
  lowestFloor_ = 1e9f;
  for (const Box& b : level_->floors) lowestFloor_ = std::min(lowestFloor_, b.max.y);
}

const Planner::Window& Planner::WindowFor(const Ship& start) const {
  Window& w = window_;
  const float centreZ = start.boxCentre.z, halfZ = start.boxHalf.z;
  if (w.built && w.z == start.position.z && w.speed == start.speed && w.centreZ == centreZ && w.halfZ == halfZ)
    return w;
  w.built = true;
  w.z = start.position.z;
  w.speed = start.speed;
  w.centreZ = centreZ;
  w.halfZ = halfZ;
  w.floors.clear();
  w.obstacles.clear();
  w.floorsFrom.clear();
  w.obstaclesFrom.clear();
  // Reaches past the ship's box, the obstacle margin and the floor margins of every test, with room to spare.
  const float reach = std::abs(centreZ) + std::abs(halfZ) + kObstacleMargin.z + 0.1f;
  float z = start.position.z;
  for (int i = 0; i < std::max(frames_, 1); ++i) {
    // The frame begins at z and ends one step further on, exactly as the flights add it up.
    const float before = z;
    z += start.speed * dt_;
    const float lo = std::min(before, z) - reach, hi = std::max(before, z) + reach;
    w.floorsFrom.push_back(static_cast<uint32_t>(w.floors.size()));
    for (size_t k = 0; k < level_->floors.size(); ++k) {
      const Box& b = level_->floors[k];
      if (b.max.z >= lo && b.min.z <= hi) w.floors.push_back(static_cast<uint32_t>(k));
    }
    w.obstaclesFrom.push_back(static_cast<uint32_t>(w.obstacles.size()));
    for (size_t k = 0; k < level_->obstacles.size(); ++k) {
      const Box& b = level_->obstacles[k].reach;
      if (b.max.z >= lo && b.min.z <= hi) w.obstacles.push_back(static_cast<uint32_t>(k));
    }
  }
  w.floorsFrom.push_back(static_cast<uint32_t>(w.floors.size()));
  w.obstaclesFrom.push_back(static_cast<uint32_t>(w.obstacles.size()));
  return w;
}

Planner::Floors Planner::Around(const Ship& ship, const Window& w, int frame) const {
  const Vec3 p = ship.position;
  Floors f;
  // The floor under the ship: the highest top not above its belly. The ship's own width still
  // rests on a floor its centre has slid off.
  for (uint32_t k : w.FloorsAt(frame)) {
    const Box& b = level_->floors[k];
    if (Under(b, p, ship.boxHalf.x + 0.05f, 0.05f) && b.max.y <= p.y + 0.35f &&
        (!f.current || b.max.y > f.current->max.y)) {
      f.current = &b;
    }
  }
  // The next floor ahead: the nearest one starting beyond the current floor's end, or beyond the ship.
  float from = f.current ? f.current->max.z - 0.01f : p.z;
  for (const Box& b : level_->floors) {
    if (&b == f.current || b.min.z < from || b.max.z <= p.z) continue;
    if (!f.next || b.min.z < f.next->min.z - 0.01f ||
        (std::abs(b.min.z - f.next->min.z) <= 0.01f &&
         std::abs(b.min.x + b.max.x - 2 * p.x) < std::abs(f.next->min.x + f.next->max.x - 2 * p.x))) {
      f.next = &b;
    }
  }
  return f;
}

float Planner::LaneTarget(const Floors& f, const Ship& ship, const Plan& plan) const {
  const Vec3 p = ship.position;
  const float inset = ship.boxHalf.x + kEdgeMargin;
  auto range = [&](const Box& b) {
    float lo = b.min.x + inset, hi = b.max.x - inset;
    if (lo > hi) lo = hi = (b.min.x + b.max.x) / 2;
    return std::pair{lo, hi};
  };
  const Box* floor = f.current ? f.current : f.next;
  if (!floor) return p.x;
  auto [lo, hi] = range(*floor);
  float target = lo + (hi - lo) * static_cast<float>(plan.lane) / (kLanes - 1);
  // Near the end of this floor the lane bends to where it overlaps the next one, just in time
  // to line up with the next floor.
  if (f.current && f.next) {
    auto [nlo, nhi] = range(*f.next);
    if (std::max(lo, nlo) <= std::min(hi, nhi)) {
      float lined = std::clamp(target, std::max(lo, nlo), std::min(hi, nhi));
      // Forward distance flown while steering across: the sideways and forward speeds may differ.
      const float across = std::abs(lined - target) * ship.speed / std::max(ship.sideSpeed, 0.01f);
      float lead = plan.lateLineUp ? across * 0.9f : across * 1.3f + 0.3f * ship.speed;
      if (f.current->max.z - p.z < lead) target = lined;
    }
  }
  return target;
}

bool Planner::GapJumpDue(const Floors& f, const Ship& ship) const {
  if (!f.current || !f.next) return false;
  float gap = f.next->min.z - f.current->max.z;
  float rise = f.next->max.y - f.current->max.y;
  if (gap <= 0.05f && rise <= 0.05f) return false;
  const Vec3 p = ship.position;
  const float speed = ship.speed;
  // Take off as late as the floor allows, but early enough to clear a step's face.
  float takeOff = f.current->max.z - 0.2f;
  if (rise > 0.05f) {
    float up = RiseTime(ship, rise + 0.1f);
    if (up > 0) takeOff = std::min(takeOff, f.next->min.z - ship.boxHalf.z - speed * up - 0.15f);
  }
  // Never so early that the ship comes down before the next floor.
  float land = AirtimeTo(ship, std::max(rise, 0.0f));
  if (land > 0) takeOff = std::max(takeOff, f.next->min.z + 0.2f - speed * land);
  return p.z >= takeOff - speed * 0.01f;
}

Control Planner::ControlAt(const Ship& ship, const Plan& plan, const Window& w, int frame) const {
  Floors f = Around(ship, w, frame);
  Control c;
  float target = LaneTarget(f, ship, plan);
  c.axis = std::clamp((target - ship.position.x) * 3.0f, -1.0f, 1.0f);
  c.jump = ship.grounded && (plan.jumpAt == frame || GapJumpDue(f, ship));
  return c;
}

bool Planner::Step(Ship& s, Control c, const Window& w, int frame) const {
  Vec3 p = s.position;
  const float bottomBefore = p.y + s.boxCentre.y - s.boxHalf.y;
  p.z += s.speed * dt_;
  p.x += c.axis * s.sideSpeed * dt_;
  if (s.jumpPressed && s.grounded) s.verticalSpeed = s.jumpSpeed;
  s.jumpPressed = c.jump;
  s.verticalSpeed -= s.gravity * dt_;
  p.y += s.verticalSpeed * dt_;

  // Floors: land on the highest one the ship was above; flying into the face of one is a crash.
  Vec3 centre = p + s.boxCentre;
  const Box* support = nullptr;
  for (uint32_t k : w.FloorsAt(frame)) {
    const Box& b = level_->floors[k];
    if (UnderFootprint(b, centre, s.boxHalf) && b.max.y <= bottomBefore + 0.05f &&
        (!support || b.max.y > support->max.y))
      support = &b;
  }
  if (support && p.y + s.boxCentre.y - s.boxHalf.y <= support->max.y) {
    p.y = support->max.y - (s.boxCentre.y - s.boxHalf.y);
    s.verticalSpeed = std::max(s.verticalSpeed, 0.0f);
  }
  centre = p + s.boxCentre;
  const float bottom = centre.y - s.boxHalf.y, top = centre.y + s.boxHalf.y;
  for (uint32_t k : w.FloorsAt(frame)) {
    const Box& b = level_->floors[k];
    // Only a floor that begins ahead has a face to fly into; one the ship is sliding off is behind it.
    if (UnderFootprint(b, centre, s.boxHalf) && b.min.z > centre.z && b.max.y > bottom + 0.05f && b.min.y < top)
      return false;
  }
  if (bottom < lowestFloor_ - 1.5f) return false;

  // The physics finds touches where the ship stood before this frame's fall or climb, against
  // where the obstacles have moved to this frame: the box covers both heights.
  const float heightBefore = bottomBefore + s.boxHalf.y;
  Solid ship{{centre.x, (centre.y + heightBefore) / 2, centre.z},
             s.boxHalf + kObstacleMargin + Vec3(0, std::abs(centre.y - heightBefore) / 2, 0),
             platform::Identity()};
  for (uint32_t k : w.ObstaclesAt(frame)) {
    const Obstacle& o = level_->obstacles[k];
    if (BoundsOverlap(o.reach, ship.centre, ship.half) && Overlap(level_->At(o, frame), ship)) return false;
  }

  // The ground probe: a ray down from the ship's centre finds a floor close below.
  Vec3 probe = p + Vec3(0, s.probeHeight, 0);
  s.grounded = false;
  for (uint32_t k : w.FloorsAt(frame)) {
    const Box& b = level_->floors[k];
    if (Under(b, probe, 0, 0) && b.max.y <= probe.y && b.max.y >= probe.y - s.probeLength) s.grounded = true;
  }
  s.position = p;
  return true;
}

int Planner::Survives(Ship ship, const Plan& plan) const {
  const Window& w = WindowFor(ship);
  for (int i = 0; i < frames_; ++i) {
    if (!Step(ship, ControlAt(ship, plan, w, i), w, i)) return i;
  }
  return frames_;
}

Plan Planner::Choose(const Ship& ship, const Plan& previous, const Plan* committedJump) const {
  Plan longest = previous;
  int longestFrames = -1;
  auto note = [&](const Plan& plan, int n) {
    if (n > longestFrames) {
      longest = plan;
      longestFrames = n;
    }
    return n == frames_;
  };
  auto fly = [&](const Plan& plan) { return note(plan, Survives(ship, plan)); };

  // A lane is clear when it is with either way of lining up, the timely one first.
  std::array<bool, kLanes> clear{}, late{};
  std::array<int, kLanes> timely{};  // frames the timely plan of each lane flies
  for (int lane = 0; lane < kLanes; ++lane) {
    timely[lane] = Survives(ship, {lane, -1, false});
    clear[lane] = note({lane, -1, false}, timely[lane]) || (late[lane] = fly({lane, -1, true}));
  }
  if (int lane = BestLane(clear, previous.lane); lane >= 0) return {lane, -1, late[lane]};

  if (committedJump && fly(*committedJump)) return *committedJump;

  // No lane is clear without a jump, in either way of lining up: try one jump at each frame of
  // the next part of the horizon. Until its jump a plan flies exactly as the lane's timely plan,
  // so each one carries on from where that plan is at its take-off frame; a jump that cannot
  // happen (the ship is off the floor then) leaves the lane's plan as it was.
  const int lastJump = std::min(frames_ - 1, static_cast<int>(0.9f / dt_));
  const Window& w = WindowFor(ship);
  std::array<bool, kLanes> laneWithJump{};
  std::array<int, kLanes> runStart{}, runLength{};  // the longest run of clear take-off frames
  for (int lane = 0; lane < kLanes; ++lane) {
    const Plan plain{lane, -1, false};
    const int dies = timely[lane];
    Ship before = ship;  // the lane's plan after k frames
    int start = -1;
    for (int k = 0; k <= lastJump; ++k) {
      const Plan jump{lane, k, false};
      int n = dies;
      if (k <= dies && before.grounded) {
        Ship s = before;
        n = frames_;
        for (int i = k; i < frames_; ++i) {
          if (!Step(s, ControlAt(s, jump, w, i), w, i)) {
            n = i;
            break;
          }
        }
      }
      const bool clearNow = note(jump, n);
      laneWithJump[lane] = laneWithJump[lane] || clearNow;
      if (clearNow && start < 0) start = k;
      if (start >= 0 && (!clearNow || k == lastJump)) {
        const int length = (clearNow ? k + 1 : k) - start;
        if (length > runLength[lane]) {
          runStart[lane] = start;
          runLength[lane] = length;
        }
        start = -1;
      }
      if (k < dies) Step(before, ControlAt(before, plain, w, k), w, k);
    }
  }
  int lane = BestLane(laneWithJump, previous.lane);
  if (lane < 0) return longest;
  // The middle of the longest run of clear take-off frames leaves the most room for error.
  return {lane, runStart[lane] + (runLength[lane] - 1) / 2, late[lane]};
}

bool Overlap(const Solid& a, const Solid& b) {
  const glm::mat3 ra = glm::mat3_cast(a.rotation), rb = glm::mat3_cast(b.rotation);
  const Vec3 d = b.centre - a.centre;
  // Each axis is tested as soon as it is made: the first that separates settles it.
  auto separates = [&](const Vec3& axis) {
    float ea = 0, eb = 0;
    for (int i = 0; i < 3; ++i) {
      ea += a.half[i] * std::abs(glm::dot(ra[i], axis));
      eb += b.half[i] * std::abs(glm::dot(rb[i], axis));
    }
    return std::abs(glm::dot(d, axis)) > ea + eb;
  };
  for (int i = 0; i < 3; ++i) {
    if (separates(ra[i])) return false;
  }
  for (int i = 0; i < 3; ++i) {
    if (separates(rb[i])) return false;
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      Vec3 c = glm::cross(ra[i], rb[j]);
      if (glm::dot(c, c) > 1e-8f && separates(glm::normalize(c))) return false;
    }
  }
  return true;
}

}  // namespace game::autopilot
