// The autopilot flies the play scene through the game's own inputs only: it reads the level's
// floor and wall colliders, then holds the "Horizontal" axis and taps the jump key, exactly as
// a player on a keyboard would. It never moves the ship itself.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Service.h"

namespace platform {
class World;
class Input;
}  // namespace platform

namespace game {

class PlayerMovement;

class Autopilot : public platform::Service {
 public:
  // Runs before the frame's input step reads the injected events of the previous decision.
  void BeginFrame(platform::World& world) override;

  struct Box {
    platform::Vec3 min, max;
  };
  // The decision for one frame, given the level and the ship; public for tests of the planner.
  struct Decision {
    float axis = 0;
    bool jump = false;
  };
  static Decision Decide(const std::vector<Box>& floors, const std::vector<Box>& walls, platform::Vec3 ship,
                         float speed, bool grounded);

 private:
  bool jumpHeld_ = false;
};

}  // namespace game
