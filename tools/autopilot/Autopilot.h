// The autopilot flies the play scene through the game's own inputs only: it reads the level's
// floors and obstacles (with where the moving ones will be over the next frames), plans, then
// holds the "Horizontal" axis and taps the jump key, exactly as a player on a keyboard would.
// It never moves the ship itself.
#pragma once

#include <optional>

#include <vector>

#include "autopilot/Planner.h"
#include "platform/core/Handle.h"
#include "platform/core/Service.h"

namespace platform {
class World;
class BoxCollider;
}

namespace game {

class PlayerMovement;

class Autopilot : public platform::Service {
 public:
  // How far ahead the plans look.
  static constexpr float kHorizonSeconds = 1.6f;

  // Runs before the frame's input step reads the injected events of the previous decision.
  void BeginFrame(platform::World& world) override;

  // The level as the planner sees it now, looking `frames` frames of `dt` ahead.
  autopilot::Level Survey(platform::World& world, const PlayerMovement& movement, float dt, int frames);
  static autopilot::Ship ShipOf(platform::World& world, const PlayerMovement& movement);

 private:
  // Every box collider of the play scene, inactive ones included, gathered once per scene.
  const std::vector<platform::Handle<platform::BoxCollider>>& Colliders(platform::World& world,
                                                                        const PlayerMovement& movement);

  platform::Handle<const PlayerMovement> surveyedFor_;
  std::vector<platform::Handle<platform::BoxCollider>> colliders_;
  bool jumpHeld_ = false;
  autopilot::Plan plan_;
  std::optional<autopilot::Plan> committedJump_;
};

}  // namespace game
