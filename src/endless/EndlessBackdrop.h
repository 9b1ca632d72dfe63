// The galaxy's surroundings on a track without end: the levels' surroundings are laid for a
// level's length, so here the planet (and its ring) keeps its place ahead of the ship as it flies,
// and each rock the ship has passed is moved on ahead by the field's length, so the ship flies by
// rocks for ever as it does through a level.
#pragma once

#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"

namespace game {

class EndlessBackdrop {
 public:
  // Takes the surroundings' pieces, as they stand with the ship at `shipZ`.
  void Take(platform::Transform& surroundings, float shipZ);
  bool Taken() const { return taken_; }
  // Keeps the pieces with a ship that has come to `shipZ`; allocates nothing.
  void Follow(float shipZ);

 private:
  struct Far {
    platform::Transform* piece;
    float ahead;  // its distance ahead of the ship
  };
  std::vector<Far> far_;
  std::vector<platform::Transform*> rocks_;
  float length_ = 0;  // of the rock field, forward
  bool taken_ = false;
};

}  // namespace game
