#include "autopilot/Planner.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <tuple>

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

bool BoundsOverlap(const Box& a, Vec3 centre, Vec3 half) {
  return a.min.x <= centre.x + half.x && a.max.x >= centre.x - half.x && a.min.y <= centre.y + half.y &&
         a.max.y >= centre.y - half.y && a.min.z <= centre.z + half.z && a.max.z >= centre.z - half.z;
}

// How far a box turned by `r` with half sizes `half` reaches along `axis` either way.
float ReachAlong(const glm::mat3& r, Vec3 half, const Vec3& axis) {
  float e = 0;
  for (int i = 0; i < 3; ++i) e += half[i] * std::abs(glm::dot(r[i], axis));
  return e;
}

// Offers each axis that may part a box turned by `ra` from one turned by `rb` to `parts`, until
// it answers true: the faces' normals of each, then the cross products of their edges.
template <class Parts>
bool AnyAxisParts(const glm::mat3& ra, const glm::mat3& rb, Parts&& parts) {
  for (int i = 0; i < 3; ++i) {
    if (parts(ra[i])) return true;
  }
  for (int i = 0; i < 3; ++i) {
    if (parts(rb[i])) return true;
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      Vec3 c = glm::cross(ra[i], rb[j]);
      if (glm::dot(c, c) > 1e-8f && parts(glm::normalize(c))) return true;
    }
  }
  return false;
}

// Finds the best lane: the clear one with most clear lanes on both sides of it (the floor's edges
// count as blocked), capped so that any lane well inside a clear stretch will do; then the one
// nearest `previous`, then the middle one, then the first. Lanes are learnt one at a time, the
// previous one first and then outwards, and the best is settled as soon as no lane still
// unknown could change it.
class LaneSearch {
 public:
  explicit LaneSearch(int previous) : previous_(previous) {
    const int from = std::clamp(previous, 0, kLanes - 1);
    int n = 0;
    order_[n++] = from;
    for (int d = 1; n < kLanes; ++d) {
      for (int lane : {from - d, from + d}) {
        if (lane >= 0 && lane < kLanes) order_[n++] = lane;
      }
    }
  }
  // The lane to learn next, of all of them in turn.
  int Order(int i) const { return order_[static_cast<size_t>(i)]; }
  void Learn(int lane, bool clear) {
    known_[lane] = true;
    clear_[lane] = clear;
  }
  // The best lane whatever the lanes not yet learnt turn out to be; -1 while that is open, or
  // when every lane is known and none is clear.
  int Settled() const {
    std::array<bool, kLanes> hopeful{}, sure{};  // the unknown lanes taken as clear, as blocked
    for (int lane = 0; lane < kLanes; ++lane) {
      hopeful[lane] = !known_[lane] || clear_[lane];
      sure[lane] = known_[lane] && clear_[lane];
    }
    for (int lane = 0; lane < kLanes; ++lane) {
      if (!sure[lane]) continue;
      const int room = RoomOf(sure, lane);
      if (room != RoomOf(hopeful, lane)) continue;
      bool beaten = false;
      for (int other = 0; other < kLanes && !beaten; ++other) {
        if (other == lane || !hopeful[other]) continue;
        const int otherRoom = RoomOf(hopeful, other);
        beaten =
            otherRoom > room ||
            (otherRoom == room && (MoveOf(other) < MoveOf(lane) || (MoveOf(other) == MoveOf(lane) && other < lane)));
      }
      if (!beaten) return lane;
    }
    return -1;
  }

 private:
  static int RoomOf(const std::array<bool, kLanes>& clear, int lane) {
    int below = lane, above = lane;
    while (below >= 0 && clear[below]) --below;
    while (above < kLanes && clear[above]) ++above;
    return std::min({lane - below, above - lane, 3});
  }
  int MoveOf(int lane) const { return std::abs(lane - previous_) * 16 + std::abs(lane - kLanes / 2); }

  int previous_;
  std::array<int, kLanes> order_{};
  std::array<bool, kLanes> known_{}, clear_{};
};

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
  crystals.clear();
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
  for (size_t i = first + 1; i < paths.size(); ++i) {
    Box b = BoundsOf(paths[i]);
    o.reach.min = glm::min(o.reach.min, b.min);
    o.reach.max = glm::max(o.reach.max, b.max);
  }
  obstacles.push_back(o);
}

void Planner::Reset(const Level& level, float dt, int frames) {
  if (dt != dt_ || frames != frames_) kept_.lane = -1;
  if (frames > frames_) {
    // Room for every flight of the new horizon at once, so that planning allocates nothing later.
    const size_t n = static_cast<size_t>(frames) + 1;
    for (Trail& t : trails_) {
      t.moments.reserve(n);
      t.controls.reserve(n);
    }
    for (Seen& seen : seen_) {
      seen.moments.reserve(n);
      seen.by.reserve(n);
      seen.survivedBy.reserve(n);
    }
    jumpFlights_.reserve(kLanes * n);
  }
  level_ = &level;
  dt_ = dt;
  frames_ = frames;
  window_.built = false;
  lowestFloor_ = 1e9f;
  for (const Box& b : level_->floors) lowestFloor_ = std::min(lowestFloor_, b.max.y);
  axes_.resize(level_->paths.size());
  axesKnown_.assign(level_->paths.size(), 0);
}

void Planner::Moment::To(Ship& s) const {
  s.position = position;
  s.verticalSpeed = verticalSpeed;
  s.grounded = grounded;
  s.jumpPressed = jumpPressed;
}

bool Planner::Moment::operator==(const Moment& o) const {
  auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  return bits(position.x) == bits(o.position.x) && bits(position.y) == bits(o.position.y) &&
         bits(position.z) == bits(o.position.z) && bits(verticalSpeed) == bits(o.verticalSpeed) &&
         grounded == o.grounded && jumpPressed == o.jumpPressed;
}

namespace {

// Whether two starts make the same window: the same forward place and the same ship.
bool SameFlight(const Ship& a, const Ship& b) {
  return a.position.z == b.position.z && a.speed == b.speed && a.sideSpeed == b.sideSpeed &&
         a.boxCentre == b.boxCentre && a.boxHalf == b.boxHalf && a.probeHeight == b.probeHeight &&
         a.probeLength == b.probeLength && a.jumpSpeed == b.jumpSpeed && a.gravity == b.gravity;
}

}  // namespace

const Planner::Window& Planner::WindowFor(const Ship& start) const {
  Window& w = window_;
  if (w.built && SameFlight(w.key, start)) return w;
  w.built = true;
  w.crystals = 0;
  w.key = start;
  w.candidates.clear();
  const int frames = std::max(frames_, 1);
  const size_t steps = static_cast<size_t>(frames), floors = level_->floors.size() * steps;
  // The lists only ever grow, to the most a window has needed, so that planning allocates nothing
  // once under way; the frames' begins tell what is in use.
  auto room = [](auto& list, size_t n) {
    if (list.size() < n) list.resize(n);
  };
  room(w.frames, steps + 1);
  room(w.around, floors);
  room(w.support, floors);
  room(w.faces, floors);
  room(w.probe, floors);
  room(w.routes, floors + steps);
  room(w.obstacles, level_->obstacles.size() * steps);
  w.candidates.reserve((floors + steps) * level_->floors.size());
  uint32_t around = 0, support = 0, faces = 0, probe = 0, obstacles = 0, routes = 0;
  // The forward halves of the tests, with the ship where it begins (z) and ends (after) each
  // frame, computed exactly as the flights compute them.
  const float half = start.boxHalf.z, obstacleHalf = start.boxHalf.z + kObstacleMargin.z;
  float z = start.position.z;
  for (int i = 0; i <= frames; ++i) {
    const float after = z + start.speed * dt_;
    const float centre = after + start.boxCentre.z;
    w.frames[static_cast<size_t>(i)] = {z, around, support, faces, probe, obstacles, routes, 0};
    if (i == frames) break;
    for (size_t k = 0; k < level_->crystals.size() && k < 32; ++k) {
      const Box& b = level_->crystals[k];
      if (b.min.z <= centre + half && b.max.z >= centre - half) w.frames[static_cast<size_t>(i)].crystals |= 1u << k;
    }
    w.crystals |= w.frames[static_cast<size_t>(i)].crystals;
    w.routes[routes++].built = false;  // no floor under the ship
    for (const Box& b : level_->floors) {
      if (z >= b.min.z - 0.05f && z <= b.max.z + 0.05f) {
        w.around[around++] = &b;
        w.routes[routes++].built = false;
      }
      if (b.min.z < centre + half && b.max.z > centre - half) {
        w.support[support++] = b;
        // Only a floor that begins ahead has a face to fly into; one the ship is sliding off is behind it.
        if (b.min.z > centre) w.faces[faces++] = b;
      }
      if (after >= b.min.z && after <= b.max.z) w.probe[probe++] = b;
    }
    for (size_t k = 0; k < level_->obstacles.size(); ++k) {
      const Box& b = level_->obstacles[k].reach;
      if (b.min.z <= centre + obstacleHalf && b.max.z >= centre - obstacleHalf) {
        w.obstacles[obstacles++] = static_cast<uint32_t>(k);
      }
    }
    z = after;
  }
  return w;
}

void Planner::BuildRoute(Route& r, const Window& w, int frame, const Box* current) const {
  r.built = true;
  const float z = w.frames[frame].z;
  // Over the same floor as a frame before, the floors that may be next stay while none of them
  // is passed: the lanes are those of the frame before, but for how far the floor still runs.
  if (current && frame > 0 && z >= w.frames[frame - 1].z) {
    const Window::Frame &before = w.frames[frame - 1], &at = w.frames[frame];
    for (uint32_t k = before.around; k < at.around; ++k) {
      const Route& earlier = w.routes[before.routes + (k - before.around) + 1];
      if (w.around[k] != current || !earlier.built) continue;
      bool same = true;
      for (uint32_t i = earlier.candidatesFrom; i < earlier.candidatesTo && same; ++i) {
        same = w.candidates[i]->max.z > z;
      }
      if (!same) break;
      r = earlier;
      if (r.nextFixed) {
        r.lanes.toEnd = current->max.z - z;
        r.lanes.gapJumpDue = z >= r.lanes.takeOffFrom;
      }
      return;
    }
  }
  // The next floor ahead: the nearest one starting beyond the current floor's end, or beyond the
  // ship; of two beginning side by side, the one nearer the ship across.
  const float from = current ? current->max.z - 0.01f : z;
  r.candidatesFrom = static_cast<uint32_t>(w.candidates.size());
  for (const Box& b : level_->floors) {
    if (&b == current || b.min.z < from || b.max.z <= z) continue;
    w.candidates.push_back(&b);
  }
  r.candidatesTo = static_cast<uint32_t>(w.candidates.size());
  r.nextFixed = true;
  for (uint32_t i = r.candidatesFrom; i < r.candidatesTo; ++i) {
    for (uint32_t j = i + 1; j < r.candidatesTo; ++j) {
      if (std::abs(w.candidates[i]->min.z - w.candidates[j]->min.z) <= 0.01f) r.nextFixed = false;
    }
  }
  if (r.nextFixed) {
    Ship ship = w.key;
    ship.position.z = z;
    r.lanes = LanesOf({current, NextAmong(r, w, 0)}, ship);
  }
}

const Box* Planner::NextAmong(const Route& r, const Window& w, float x) const {
  const Box* next = nullptr;
  for (uint32_t i = r.candidatesFrom; i < r.candidatesTo; ++i) {
    const Box& b = *w.candidates[i];
    if (!next || b.min.z < next->min.z - 0.01f ||
        (std::abs(b.min.z - next->min.z) <= 0.01f &&
         std::abs(b.min.x + b.max.x - 2 * x) < std::abs(next->min.x + next->max.x - 2 * x))) {
      next = &b;
    }
  }
  return next;
}

Planner::Lanes Planner::LanesOf(const Floors& f, const Ship& ship) const {
  const float inset = ship.boxHalf.x + kEdgeMargin;
  auto range = [&](const Box& b) {
    float lo = b.min.x + inset, hi = b.max.x - inset;
    if (lo > hi) lo = hi = (b.min.x + b.max.x) / 2;
    return std::pair{lo, hi};
  };
  Lanes lanes;
  lanes.takeOffFrom = TakeOffFrom(f, ship);
  lanes.gapJumpDue = ship.position.z >= lanes.takeOffFrom;
  const Box* floor = f.current ? f.current : f.next;
  if (!floor) return lanes;
  lanes.floor = true;
  std::tie(lanes.lo, lanes.hi) = range(*floor);
  if (f.current && f.next) {
    auto [nlo, nhi] = range(*f.next);
    lanes.bendLo = std::max(lanes.lo, nlo);
    lanes.bendHi = std::min(lanes.hi, nhi);
    lanes.bend = lanes.bendLo <= lanes.bendHi;
    lanes.toEnd = f.current->max.z - ship.position.z;
  }
  return lanes;
}

[[gnu::always_inline]] inline float Planner::LaneTarget(const Lanes& lanes, float x, float speed, float sideSpeed,
                                                        const Plan& plan) {
  if (!lanes.floor) return x;
  float target = lanes.lo + (lanes.hi - lanes.lo) * static_cast<float>(plan.lane) / (kLanes - 1);
  // Near the end of this floor the lane bends to where it overlaps the next one, just in time
  // to line up with the next floor.
  if (lanes.bend) {
    float lined = std::clamp(target, lanes.bendLo, lanes.bendHi);
    // Forward distance flown while steering across: the sideways and forward speeds may differ.
    const float across = std::abs(lined - target) * speed / std::max(sideSpeed, 0.01f);
    float lead = plan.lateLineUp ? across * 0.9f : across * 1.3f + 0.3f * speed;
    if (lanes.toEnd < lead) target = lined;
  }
  return target;
}

float Planner::TakeOffFrom(const Floors& f, const Ship& ship) const {
  constexpr float kNever = std::numeric_limits<float>::infinity();
  if (!f.current || !f.next) return kNever;
  float gap = f.next->min.z - f.current->max.z;
  float rise = f.next->max.y - f.current->max.y;
  if (gap <= 0.05f && rise <= 0.05f) return kNever;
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
  return takeOff - speed * 0.01f;
}

// The flights' inner loop: kept inline in each of them.
[[gnu::always_inline]] inline Control Planner::ControlAt(const Ship& ship, const Plan& plan, const Window& w,
                                                         int frame) const {
  const Vec3 p = ship.position;
  // The floor under the ship: the highest top not above its belly. The ship's own width still
  // rests on a floor its centre has slid off.
  const Window::Frame& at = w.frames[frame];
  const float margin = ship.boxHalf.x + 0.05f;
  const Box* current = nullptr;
  int slot = 0;
  for (uint32_t k = at.around; k < w.frames[frame + 1].around; ++k) {
    const Box& b = *w.around[k];
    if (p.x >= b.min.x - margin && p.x <= b.max.x + margin && b.max.y <= p.y + 0.35f &&
        (!current || b.max.y > current->max.y)) {
      current = &b;
      slot = static_cast<int>(k - at.around) + 1;
    }
  }
  Route& r = w.routes[at.routes + static_cast<uint32_t>(slot)];
  if (!r.built) BuildRoute(r, w, frame, current);
  Lanes byPlace;
  if (!r.nextFixed) {
    const Ship copy = ship;  // the flight's own ship stays in registers
    byPlace = LanesOf({current, NextAmong(r, w, p.x)}, copy);
  }
  const Lanes& lanes = r.nextFixed ? r.lanes : byPlace;
  Control c;
  c.axis = std::clamp((LaneTarget(lanes, p.x, ship.speed, ship.sideSpeed, plan) - p.x) * 3.0f, -1.0f, 1.0f);
  c.jump = ship.grounded && (plan.jumpAt == frame || lanes.gapJumpDue);
  return c;
}

[[gnu::always_inline]] inline bool Planner::Step(Ship& s, Control c, const Window& w, int frame) const {
  const Window::Frame &at = w.frames[frame], &end = w.frames[frame + 1];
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
  const float left = centre.x - s.boxHalf.x, right = centre.x + s.boxHalf.x;
  const Box* support = nullptr;
  for (uint32_t k = at.support; k < end.support; ++k) {
    const Box& b = w.support[k];
    if (b.min.x < right && b.max.x > left && b.max.y <= bottomBefore + 0.05f && (!support || b.max.y > support->max.y))
      support = &b;
  }
  if (support && p.y + s.boxCentre.y - s.boxHalf.y <= support->max.y) {
    p.y = support->max.y - (s.boxCentre.y - s.boxHalf.y);
    s.verticalSpeed = std::max(s.verticalSpeed, 0.0f);
  }
  centre = p + s.boxCentre;
  const float bottom = centre.y - s.boxHalf.y, top = centre.y + s.boxHalf.y;
  for (uint32_t k = at.faces; k < end.faces; ++k) {
    const Box& b = w.faces[k];
    if (b.min.x < right && b.max.x > left && b.max.y > bottom + 0.05f && b.min.y < top) return false;
  }
  if (bottom < lowestFloor_ - 1.5f) return false;

  // The physics finds touches where the ship stood before this frame's fall or climb, against
  // where the obstacles have moved to this frame: the box covers both heights.
  if (at.obstacles < end.obstacles) {
    const float heightBefore = bottomBefore + s.boxHalf.y;
    const Solid ship{{centre.x, (centre.y + heightBefore) / 2, centre.z},
                     s.boxHalf + kObstacleMargin + Vec3(0, std::abs(centre.y - heightBefore) / 2, 0),
                     platform::Identity()};
    for (uint32_t k = at.obstacles; k < end.obstacles; ++k) {
      const Obstacle& o = level_->obstacles[w.obstacles[k]];
      if (BoundsOverlap(o.reach, ship.centre, ship.half) && Hits(level_->EntryAt(o, frame), ship)) return false;
    }
  }

  // The ground probe: a ray down from the ship's centre finds a floor close below.
  const Vec3 probe = p + Vec3(0, s.probeHeight, 0);
  s.grounded = false;
  for (uint32_t k = at.probe; k < end.probe; ++k) {
    const Box& b = w.probe[k];
    if (probe.x >= b.min.x && probe.x <= b.max.x && b.max.y <= probe.y && b.max.y >= probe.y - s.probeLength)
      s.grounded = true;
  }
  s.position = p;
  return true;
}

bool Planner::Hits(uint32_t entry, const Solid& ship) const {
  const Solid& solid = level_->paths[entry];
  Axes& axes = axes_[entry];
  if (!axesKnown_[entry]) {
    axesKnown_[entry] = 1;
    const glm::mat3 ra = glm::mat3_cast(solid.rotation), rb = glm::mat3_cast(platform::Identity());
    axes.count = 0;
    AnyAxisParts(ra, rb, [&](const Vec3& direction) {
      Axes::Axis& a = axes.axes[static_cast<size_t>(axes.count++)];
      a.direction = direction;
      a.reach = ReachAlong(ra, solid.half, direction);
      for (int i = 0; i < 3; ++i) a.weights[i] = std::abs(glm::dot(rb[i], direction));
      return false;
    });
    // The world's axes, along which the ship's box lies, part most obstacles: they go first.
    std::rotate(axes.axes.begin(), axes.axes.begin() + 3, axes.axes.begin() + 6);
  }
  // The same test as Overlap(solid, ship), its axes known beforehand.
  const Vec3 d = ship.centre - solid.centre;
  for (int k = 0; k < axes.count; ++k) {
    const Axes::Axis& a = axes.axes[static_cast<size_t>(k)];
    float weight = 0;
    for (int i = 0; i < 3; ++i) weight += ship.half[i] * a.weights[i];
    if (std::abs(glm::dot(d, a.direction)) > a.reach + weight) return false;
  }
  return true;
}

Control Planner::First(const Ship& ship, const Plan& plan) const { return ControlAt(ship, plan, WindowFor(ship), 0); }

int Planner::Survives(Ship ship, const Plan& plan) const {
  const Window& w = WindowFor(ship);
  for (int i = 0; i < frames_; ++i) {
    if (!Step(ship, ControlAt(ship, plan, w, i), w, i)) return i;
  }
  return frames_;
}

int Planner::FlyTimely(const Ship& start, int lane, const Window& w) const {
  Trail& t = trails_[static_cast<size_t>(lane)];
  t.moments.resize(static_cast<size_t>(frames_) + 1);
  t.controls.resize(static_cast<size_t>(frames_));
  const Plan plan{lane, -1, false};
  Ship s = start;
  t.crystals = 0;
  uint32_t taken = 0;  // one bit per crystal, for the first 32
  for (int i = 0; i < frames_; ++i) {
    const Control c = ControlAt(s, plan, w, i);
    t.moments[static_cast<size_t>(i)] = Moment::Of(s);
    t.controls[static_cast<size_t>(i)] = c;
    if (!Step(s, c, w, i)) return t.survived = i;
    // Only the crystals the ship's box reaches forward in this frame can be picked up in it.
    for (uint32_t left = w.frames[static_cast<size_t>(i)].crystals & ~taken; left != 0; left &= left - 1) {
      const int k = std::countr_zero(left);
      if (BoundsOverlap(level_->crystals[static_cast<size_t>(k)], s.position + s.boxCentre, s.boxHalf)) {
        taken |= 1u << k;
        ++t.crystals;
      }
    }
  }
  t.moments[static_cast<size_t>(frames_)] = Moment::Of(s);
  return t.survived = frames_;
}

int Planner::FlyBeside(const Ship& start, const Plan& plan, const Window& w) const {
  const Trail& t = trails_[static_cast<size_t>(plan.lane)];
  Ship s = start;
  bool beside = true;  // where the timely plan was at this frame
  for (int i = 0; i < frames_; ++i) {
    const Control c = ControlAt(s, plan, w, i);
    if (beside && std::bit_cast<uint32_t>(c.axis) == std::bit_cast<uint32_t>(t.controls[i].axis) &&
        c.jump == t.controls[i].jump) {
      if (i == t.survived) return i;
      t.moments[i + 1].To(s);
      continue;
    }
    beside = false;
    if (!Step(s, c, w, i)) return i;
  }
  return frames_;
}

int Planner::FlyJump(const Ship& start, int lane, int at, const Window& w) const {
  const Trail& t = trails_[static_cast<size_t>(lane)];
  Seen& seen = seen_[static_cast<size_t>(lane)];
  // Until its take-off the plan flies as the lane's timely one; off the floor then, it never jumps.
  if (at > t.survived || !t.moments[at].grounded) return t.survived;
  const Plan plan{lane, at, false};
  Ship s = start;
  t.moments[at].To(s);
  int survived = frames_;
  for (int i = at; i < frames_; ++i) {
    // Past both take-offs, a plan where another was flies on as that one did.
    if (i > at) {
      const Moment now = Moment::Of(s);
      if (i <= t.survived && now == t.moments[i]) {
        survived = t.survived;
        break;
      }
      if (seen.by[i] >= 0 && now == seen.moments[i]) {
        survived = seen.survivedBy[seen.by[i]];
        break;
      }
      seen.moments[i] = now;
      seen.by[i] = at;
    }
    if (!Step(s, ControlAt(s, plan, w, i), w, i)) {
      survived = i;
      break;
    }
  }
  seen.survivedBy[at] = survived;
  return survived;
}

// How far the ship may be from where the kept lane's flight put it: the model and the physics
// part by up to a step sideways when the steering changes, and the physics settles the ship on a
// floor a frame later than the model.
constexpr float kKeptOff = 0.1f;

bool Planner::Keeps(const Ship& ship, const Plan& previous, const Plan* committedJump) const {
  if (kept_.lane < 0 || kept_.frames >= kKeptFrames || committedJump) return false;
  if (previous.lane != kept_.lane || previous.jumpAt >= 0 || previous.lateLineUp) return false;
  const Moment& e = kept_.expected;
  const Vec3 off = glm::abs(ship.position - e.position);
  if (std::max({off.x, off.y, off.z}) > kKeptOff || std::abs(ship.verticalSpeed - e.verticalSpeed) > 0.5f ||
      ship.grounded != e.grounded || ship.jumpPressed != e.jumpPressed)
    return false;
  return level_->obstacles.size() == kept_.obstacles && level_->floors == kept_.floors;
}

void Planner::Keep(int lane) const {
  if (frames_ < 1) return;
  kept_.lane = lane;
  kept_.frames = 0;
  kept_.expected = trails_[static_cast<size_t>(lane)].moments[1];
  kept_.floors.assign(level_->floors.begin(), level_->floors.end());
  kept_.obstacles = level_->obstacles.size();
}

Plan Planner::Choose(const Ship& ship, const Plan& previous, const Plan* committedJump) const {
  const Window& w = WindowFor(ship);
  Plan longest = previous;
  int longestFrames = -1;
  auto note = [&](const Plan& plan, int n) {
    if (n > longestFrames) {
      longest = plan;
      longestFrames = n;
    }
    return n == frames_;
  };

  // Crystals in reach: of the clear lanes, the one that picks up most, nearest the previous. A
  // lane that picks up every crystal a flight can reach is not beaten by those after it. When
  // no lane picks up any, every lane's timely plan was flown, and the flights stand for the look
  // at the lanes below.
  bool everyLaneFlown = false;
  if (!level_->crystals.empty() && !committedJump) {
    kept_.lane = -1;
    const int all = std::popcount(w.crystals);
    LaneSearch order(previous.lane);
    int best = -1, most = 0;
    for (int i = 0; i < kLanes && all > 0 && most < all; ++i) {
      const int lane = order.Order(i);
      if (FlyTimely(ship, lane, w) == frames_ && trails_[static_cast<size_t>(lane)].crystals > most) {
        best = lane;
        most = trails_[static_cast<size_t>(lane)].crystals;
      }
    }
    if (best >= 0) return {best, -1, false};
    everyLaneFlown = all > 0;
  }
  if (level_->crystals.empty() && Keeps(ship, previous, committedJump)) {
    const int lane = kept_.lane;
    if (FlyTimely(ship, lane, w) == frames_) {
      ++kept_.frames;
      kept_.expected = trails_[static_cast<size_t>(lane)].moments[1];
      return {lane, -1, false};
    }
  }
  kept_.lane = -1;

  // A lane is clear when it is with either way of lining up, the timely one first.
  LaneSearch lanes(previous.lane);
  std::array<int, kLanes> timely{}, late{};  // frames flown by each lane's plans; -1: not flown
  for (int i = 0; i < kLanes; ++i) {
    const int lane = lanes.Order(i);
    timely[lane] = everyLaneFlown ? trails_[static_cast<size_t>(lane)].survived : FlyTimely(ship, lane, w);
    late[lane] = timely[lane] == frames_ ? -1 : FlyBeside(ship, {lane, -1, true}, w);
    lanes.Learn(lane, timely[lane] == frames_ || late[lane] == frames_);
    if (int best = lanes.Settled(); best >= 0) {
      if (timely[best] == frames_) Keep(best);
      return {best, -1, late[best] == frames_};
    }
  }
  for (int lane = 0; lane < kLanes; ++lane) {
    note({lane, -1, false}, timely[lane]);
    if (late[lane] >= 0) note({lane, -1, true}, late[lane]);
  }

  for (Seen& seen : seen_) {
    seen.moments.resize(static_cast<size_t>(frames_));
    seen.by.assign(static_cast<size_t>(frames_), -1);
    seen.survivedBy.assign(static_cast<size_t>(frames_), 0);
  }
  auto flyJump = [&](const Plan& plan) {
    const bool ofTheLane = !plan.lateLineUp && plan.jumpAt >= 0 && plan.jumpAt < frames_;
    return ofTheLane ? FlyJump(ship, plan.lane, plan.jumpAt, w) : Survives(ship, plan);
  };
  if (committedJump && note(*committedJump, flyJump(*committedJump))) return *committedJump;

  // No lane is clear without a jump, in either way of lining up: try one jump at each frame of
  // the next part of the horizon. Until its jump a plan flies exactly as the lane's timely plan,
  // so each one carries on from where that plan is at its take-off frame; a jump that cannot
  // happen (the ship is off the floor then) leaves the lane's plan as it was. A lane is flown
  // until one jump clears it; only the chosen lane has all its jumps flown, for the longest run
  // of clear take-off frames.
  const int lastJump = std::min(frames_ - 1, static_cast<int>(0.9f / dt_));
  const size_t jumps = static_cast<size_t>(lastJump + 1);
  jumpFlights_.resize(kLanes * jumps);
  LaneSearch withJump(previous.lane);
  std::array<int, kLanes> firstClear{};
  int lane = -1;
  for (int i = 0; i < kLanes && lane < 0; ++i) {
    const int tried = withJump.Order(i);
    bool clear = false;
    for (int k = 0; k <= lastJump && !clear; ++k) {
      const int n = FlyJump(ship, tried, k, w);
      jumpFlights_[static_cast<size_t>(tried) * jumps + static_cast<size_t>(k)] = n;
      clear = n == frames_;
      firstClear[tried] = k;
    }
    withJump.Learn(tried, clear);
    lane = withJump.Settled();
  }
  if (lane < 0) {
    // Not one jump clears a lane: every one was flown, the longest flight is the answer.
    for (int l = 0; l < kLanes; ++l) {
      for (int k = 0; k <= lastJump; ++k) {
        note({l, k, false}, jumpFlights_[static_cast<size_t>(l) * jumps + static_cast<size_t>(k)]);
      }
    }
    return longest;
  }
  // The middle of the longest run of clear take-off frames leaves the most room for error.
  int runStart = 0, runLength = 0;
  for (int k = firstClear[lane], start = -1; k <= lastJump + 1; ++k) {
    const bool clearNow = k == firstClear[lane] || (k <= lastJump && FlyJump(ship, lane, k, w) == frames_);
    if (clearNow && start < 0) start = k;
    if (!clearNow && start >= 0) {
      if (k - start > runLength) {
        runStart = start;
        runLength = k - start;
      }
      start = -1;
    }
  }
  return {lane, runStart + (runLength - 1) / 2, late[lane] == frames_};
}

void Pilot::NextFrame() {
  if (committedJump_ && --committedJump_->jumpAt < 0) committedJump_.reset();
}

Control Pilot::Fly(const Level& level, const Ship& ship, float dt, int frames) {
  planner_.Reset(level, dt, frames);
  plan_ = planner_.Choose(ship, plan_, committedJump_ ? &*committedJump_ : nullptr);
  if (plan_.jumpAt >= 0) {
    committedJump_ = plan_;
  } else {
    committedJump_.reset();
  }
  return planner_.First(ship, plan_);
}

bool Overlap(const Solid& a, const Solid& b) {
  const glm::mat3 ra = glm::mat3_cast(a.rotation), rb = glm::mat3_cast(b.rotation);
  const Vec3 d = b.centre - a.centre;
  // Each axis is tested as soon as it is made: the first that separates settles it.
  return !AnyAxisParts(ra, rb, [&](const Vec3& axis) {
    return std::abs(glm::dot(d, axis)) > ReachAlong(ra, a.half, axis) + ReachAlong(rb, b.half, axis);
  });
}

}  // namespace game::autopilot
