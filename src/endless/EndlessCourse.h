// The endless run's track as numbers: floor after floor from the levels' own pieces (floors with
// gaps to jump, steps, sideways shifts, walls that leave a lane, spinning bars), harder the further the
// ship has come. Each new stretch is flown by the autopilot's planner from the floor before it
// before it is taken; one it cannot fly is drawn again, and after a few tries a plain floor
// (always flyable) takes its place. Deterministic for a seed: the daily track is the same for
// everyone on that day.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "autopilot/Planner.h"
#include "platform/core/Random.h"

namespace game {

struct EndlessFloor {
  float x = 0, top = 0, z0 = 0, z1 = 0, width = 4;
  struct Wall {
    float x = 0, z = 0, width = 1, depth = 0.6f;
  };
  std::optional<Wall> wall;
  // A bar spinning flat over the floor about its middle, to be jumped as it comes round; `phase`
  // is its angle (degrees) when the ship has come as far forward as its middle: the ship flies on
  // at one speed, so when it gets there is known.
  struct Sweeper {
    float x = 0, z = 0, length = 3, speed = 50, phase = 0;
  };
  std::optional<Sweeper> sweeper;
  std::optional<platform::Vec3> crystal;  // where a crystal floats over the gap before this floor, or by its edge
};

class EndlessCourse {
 public:
  static constexpr float kWallHeight = 1.4f;
  static constexpr float kThickness = 0.5f;
  static constexpr float kSweeperHeight = 0.28f;                 // its middle over the floor
  static constexpr platform::Vec3 kSweeperBar{1, 0.22f, 0.26f};  // the bar's size, x times its length

  EndlessCourse(uint64_t seed, float speed, float jumpSpeed, float gravity);

  // The first floor, under the ship's start.
  const EndlessFloor& First() const { return last_; }
  // The floor after the last one.
  const EndlessFloor& Next();
  // The course's own numbers are taken back by kRebase now and then, on a schedule of its own
  // (the same track for everyone whenever they fly it): its z plus kRebase times this is the
  // distance from the start.
  static constexpr float kRebase = 512;
  int Rebases() const { return rebases_; }
  // Stretches the planner turned down so far.
  int Refused() const { return refused_; }

 private:
  EndlessFloor Draw(float t);
  bool Flyable(const EndlessFloor& next);
  // Whether a plan flies the ship clear from `from` (standing on a floor) to `toZ`.
  bool Flies(platform::Vec3 from, float toZ);
  float AirtimeTo(float height) const;

  platform::Random rng_;
  float speed_, jumpSpeed_, gravity_;
  EndlessFloor last_;
  autopilot::Level level_;
  std::vector<autopilot::Solid> sweep_;
  autopilot::Planner planner_;
  int refused_ = 0;
  int rebases_ = 0;
};

}  // namespace game
