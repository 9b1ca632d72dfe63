#include "endless/EndlessCourse.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr float kDt = 0.02f;
// The distance over which the track grows from the first level's ease to the last's.
constexpr float kHardAt = 1500;
}  // namespace

EndlessCourse::EndlessCourse(uint64_t seed, float speed, float jumpSpeed, float gravity)
    : rng_(seed), speed_(speed), jumpSpeed_(jumpSpeed), gravity_(gravity) {
  last_.z0 = -3;
  last_.z1 = 6;
}

float EndlessCourse::AirtimeTo(float height) const {
  const float disc = jumpSpeed_ * jumpSpeed_ - 2 * gravity_ * height;
  return disc < 0 ? -1 : (jumpSpeed_ + std::sqrt(disc)) / gravity_;
}

EndlessFloor EndlessCourse::Draw(float t) {
  const EndlessFloor& prev = last_;
  EndlessFloor f;
  const float reach = speed_ * AirtimeTo(0);
  float gap = 0;
  if (rng_.Value() < 0.3f + 0.4f * t) gap = rng_.Range(0.6f, 1.25f + 0.25f * t + 0.1f) * std::min(1.0f, 0.6f * reach);
  f.top = prev.top;
  if (rng_.Value() < 0.1f + 0.3f * t) {
    if (prev.top > -2.5f && gap == 0) {
      f.top -= rng_.Range(0.3f, 1.0f);
    } else if (prev.top <= -2.5f) {
      // Back up over a short gap, so the track never sinks to the height the ship is lost at.
      f.top += rng_.Range(0.2f, 0.8f);
      gap = rng_.Range(0.5f, 0.8f);
    }
  }
  const float minWidth = 3.6f - 2.0f * t;
  f.width = rng_.Range(minWidth, std::max(minWidth + 0.2f, 4.2f - 1.2f * t));
  const float limit = (prev.width + f.width) / 2 - 1.2f;
  const float shift = rng_.Range(-1.0f, 1.0f) * (0.4f + 2.2f * t);
  f.x = std::clamp(std::clamp(prev.x + shift, -4.0f, 4.0f), prev.x - limit, prev.x + limit);
  const float length = rng_.Range(6.0f - 2.0f * t, 11.0f - 3.0f * t);
  f.z0 = prev.z1 + gap;
  f.z1 = f.z0 + length;
  if (gap >= 1.0f && f.top == prev.top) {
    // Over the gap's middle, on the arc of a jump taken as late as the floor allows.
    const float lo = std::max(prev.x - prev.width / 2, f.x - f.width / 2);
    const float hi = std::min(prev.x + prev.width / 2, f.x + f.width / 2);
    const float z = prev.z1 + gap / 2, s = (z - (prev.z1 - 0.2f)) / speed_;
    f.crystal = platform::Vec3((lo + hi) / 2, prev.top + jumpSpeed_ * s - gravity_ * s * s / 2 + 0.25f, z);
  } else if (rng_.Value() < 0.3f && f.width >= 2.6f && length >= 6 && f.top == prev.top) {
    const float side = rng_.Value() < 0.5f ? -1.0f : 1.0f;
    f.crystal = platform::Vec3(f.x + side * (f.width / 2 - 0.75f), f.top + 0.25f, f.z0 + length / 2);
  } else if (const float from = f.z0 + (gap > 0 ? reach + 1.2f : 3.0f); t > 0.15f && f.top == prev.top &&
                                                                        f.width >= 2.2f && from < f.z1 - 2.0f &&
                                                                        rng_.Value() < 0.2f + 0.3f * t) {
    // Far enough in that a ship that jumped onto the floor lands and can take off again first.
    EndlessFloor::Sweeper s;
    s.x = f.x;
    s.z = rng_.Range(from, f.z1 - 2.0f);
    // Shorter than the floor is wide, so it can be dodged at its ends as well as jumped.
    s.length = std::min(f.width * 0.6f, 2.2f);
    s.speed = (rng_.Value() < 0.5f ? -1.0f : 1.0f) * rng_.Range(45.0f, 60.0f + 40.0f * t);
    s.phase = rng_.Range(0.0f, 180.0f);
    f.sweeper = s;
  } else if (t > 0.1f && rng_.Value() < 0.1f + 0.4f * t && f.width >= 2.6f && length >= 5) {
    // A wall filling one side, leaving a lane of at least 1.4 units.
    EndlessFloor::Wall w;
    w.width = rng_.Range(0.8f, f.width - 1.4f);
    const float side = rng_.Value() < 0.5f ? -1.0f : 1.0f;
    w.x = f.x + side * (f.width - w.width) / 2;
    w.depth = rng_.Range(0.5f, 1.0f);
    w.z = rng_.Range(f.z0 + 3.0f, f.z1 - 1.5f);
    f.wall = w;
  }
  return f;
}

bool EndlessCourse::Flyable(const EndlessFloor& next) {
  // The ship as it comes down the floor before, at its middle, flown on over the new one.
  level_.Clear();
  auto floorBox = [](const EndlessFloor& f) {
    return autopilot::Box{{f.x - f.width / 2, f.top - kThickness, f.z0}, {f.x + f.width / 2, f.top, f.z1}};
  };
  level_.floors.push_back(floorBox(last_));
  level_.floors.push_back(floorBox(next));
  // What follows it is not drawn yet: a long plain floor stands in for it.
  EndlessFloor after = next;
  after.z0 = next.z1;
  after.z1 = next.z1 + 30;
  level_.floors.push_back(floorBox(after));
  // The wall on the floor before too: the way past it must lead on to the new floor.
  for (const EndlessFloor* f : {static_cast<const EndlessFloor*>(&last_), &next}) {
    if (!f->wall) continue;
    const autopilot::Solid wall{{f->wall->x, f->top + kWallHeight / 2, f->wall->z},
                                {f->wall->width / 2, kWallHeight / 2, f->wall->depth / 2},
                                platform::Identity()};
    level_.AddObstacle({&wall, 1});
  }
  // From the floor before, ahead of its wall, in the middle of the lane beside it.
  float x = last_.x, z = std::max(last_.z0, last_.z1 - 4.0f);
  if (last_.wall) {
    const float left = last_.wall->x - last_.wall->width / 2 - (last_.x - last_.width / 2);
    const float right = last_.x + last_.width / 2 - (last_.wall->x + last_.wall->width / 2);
    x = left > right ? (last_.x - last_.width / 2 + last_.wall->x - last_.wall->width / 2) / 2
                     : (last_.wall->x + last_.wall->width / 2 + last_.x + last_.width / 2) / 2;
    z = std::min(z, last_.wall->z - last_.wall->depth / 2 - 1.0f);
  }
  const size_t still = level_.obstacles.size();
  if (!Flies({x, last_.top, z}, next.z1 + 2)) return false;
  if (!next.sweeper) return true;
  // Then from the new floor, a little ahead of the bar: the plans look for a jump only so far
  // ahead, and the autopilot, planning afresh each frame, comes to it from there.
  const EndlessFloor::Sweeper& sw = *next.sweeper;
  const float from = std::max(next.z0 + 0.5f, sw.z - 1.2f * speed_);
  level_.obstacles.resize(still);
  const int frames = static_cast<int>((next.z1 + 2 - from) / (speed_ * kDt));
  // Entry i: where the bar is i + 1 frames on, when the ship has flown that much further.
  sweep_.resize(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const float shipZ = from + speed_ * kDt * static_cast<float>(i + 1);
    const float angle = sw.phase + sw.speed * (shipZ - sw.z) / speed_;
    sweep_[static_cast<size_t>(i)] = {{sw.x, next.top + kSweeperHeight, sw.z},
                                      kSweeperBar * platform::Vec3(sw.length, 1, 1) * 0.5f,
                                      platform::AngleAxis(angle, platform::kUp)};
  }
  level_.AddObstacle(sweep_);
  // From wherever across the floor the ship may come to it.
  for (float across : {0.0f, -1.0f, 1.0f}) {
    if (!Flies({next.x + across * (next.width / 2 - 0.6f), next.top, from}, next.z1 + 2)) return false;
  }
  return true;
}

bool EndlessCourse::Flies(platform::Vec3 from, float toZ) {
  autopilot::Ship ship;
  ship.position = from;
  ship.grounded = true;
  ship.speed = ship.sideSpeed = speed_;
  ship.jumpSpeed = jumpSpeed_;
  ship.gravity = gravity_;
  ship.probeHeight = 0.5f;
  const int frames = static_cast<int>((toZ - from.z) / (speed_ * kDt));
  planner_.Reset(level_, kDt, frames);
  const autopilot::Plan plan = planner_.Choose(ship, autopilot::Plan{}, nullptr);
  return planner_.Survives(ship, plan) == frames;
}

const EndlessFloor& EndlessCourse::Next() {
  if (last_.z1 >= 2 * kRebase) {
    // Its numbers stay near zero, where floats are fine: a power of two off numbers between
    // half and twice it is exact.
    last_.z0 -= kRebase;
    last_.z1 -= kRebase;
    if (last_.wall) last_.wall->z -= kRebase;
    if (last_.sweeper) last_.sweeper->z -= kRebase;
    if (last_.crystal) last_.crystal->z -= kRebase;
    ++rebases_;
  }
  const float t = std::clamp((last_.z1 + kRebase * static_cast<float>(rebases_)) / kHardAt, 0.0f, 1.0f);
  for (int attempt = 0; attempt < 6; ++attempt) {
    EndlessFloor f = Draw(t);
    if (Flyable(f)) {
      last_ = f;
      return last_;
    }
    ++refused_;
  }
  EndlessFloor plain = last_;
  plain.wall.reset();
  plain.crystal.reset();
  plain.sweeper.reset();
  plain.z0 = last_.z1;
  plain.z1 = last_.z1 + 8;
  last_ = plain;
  return last_;
}

}  // namespace game
