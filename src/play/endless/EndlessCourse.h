// The endless run's track as numbers: floor after floor from the levels' own pieces (floors with
// gaps to jump, steps down, sideways shifts, walls that leave a lane), harder the further the
// ship has come. Each new stretch is flown by the autopilot's planner from the floor before it
// before it is taken; one it cannot fly is drawn again, and after a few tries a plain floor
// (always flyable) takes its place. Deterministic for a seed: the daily track is the same for
// everyone on that day.
#pragma once

#include <cstdint>
#include <optional>

#include "autopilot/Planner.h"
#include "platform/core/Random.h"

namespace game {

struct EndlessFloor {
  float x = 0, top = 0, z0 = 0, z1 = 0, width = 4;
  struct Wall {
    float x = 0, z = 0, width = 1, depth = 0.6f;
  };
  std::optional<Wall> wall;
  std::optional<platform::Vec3> crystal;  // where a crystal floats over the gap before this floor, or by its edge
};

class EndlessCourse {
 public:
  static constexpr float kWallHeight = 1.4f;
  static constexpr float kThickness = 0.5f;

  EndlessCourse(uint64_t seed, float speed, float jumpSpeed, float gravity);

  // The first floor, under the ship's start.
  const EndlessFloor& First() const { return last_; }
  // The floor after the last one, `distance` units from the start.
  const EndlessFloor& Next();
  // Stretches the planner turned down so far.
  int Refused() const { return refused_; }

 private:
  EndlessFloor Draw(float t);
  bool Flyable(const EndlessFloor& next);
  float AirtimeTo(float height) const;

  platform::Random rng_;
  float speed_, jumpSpeed_, gravity_;
  EndlessFloor last_;
  autopilot::Level level_;
  autopilot::Planner planner_;
  int refused_ = 0;
};

}  // namespace game
