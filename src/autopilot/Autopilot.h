// The autopilot flies the play scene, current or classic, through the game's own inputs only: it
// reads the level's floors, obstacles (with where the moving ones will be over the next
// frames) and the crystals still to pick up, plans, then holds the "Horizontal" axis and taps the jump key, exactly as
// a player on a keyboard would. It never moves the ship itself. In the tutorial it answers each prompt as a player
// would (the jump key for the jump prompt, steering for the tilt prompt) and leaves through the cleared panel's main
// button with a tap.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "autopilot/Planner.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Service.h"
#include "play/obstacles/PredictableMotion.h"

namespace platform {
class World;
class BoxCollider;
class Input;
}  // namespace platform

namespace game {

class Crystal;
class PlayerMovement;

// The ship being flown and how its scene moves it, read afresh every frame.
struct Flight {
  platform::SceneObject* ship = nullptr;            // the object that flies, is steered and jumps
  const platform::Component* controller = nullptr;  // the component that flies it: one per play scene
  float forwardSpeed = 0, sideSpeed = 0;            // units per second; sideways at a full axis
  float jumpSpeed = 8;
  bool grounded = false;
  float probeHeight = 0, probeLength = 1.1f;  // the ground test, as a ray down from the ship
  std::function<bool(const platform::SceneObject&)> isFloor, isWall;
};

class Autopilot : public platform::Service {
 public:
  // How far ahead the plans look.
  static constexpr float kHorizonSeconds = 1.6f;

  // Runs before the frame's input step reads the injected events of the previous decision.
  void BeginFrame(platform::World& world) override;

  // The play scene's flight now: the current scene's ship movement, else the classic scene's
  // controller and forward motion; nullopt when no ship flies.
  static std::optional<Flight> FlightOf(platform::World& world);
  static Flight FlightOf(const PlayerMovement& movement);

  // The level as the planner sees it now, looking `frames` frames of `dt` ahead; valid until
  // the next survey, whose buffers it shares.
  const autopilot::Level& Survey(platform::World& world, const Flight& flight, float dt, int frames);
  static autopilot::Ship ShipOf(platform::World& world, const Flight& flight);

 private:
  // The tutorial's part: turns this frame's control into the answer the prompt asks for.
  void AnswerPrompt(platform::World& world, const autopilot::Ship& ship, autopilot::Control& control);
  // Taps the main button of the tutorial's cleared panel once it shows; true while that is under way.
  bool LeaveTutorial(platform::World& world, platform::Input& input);

  // A box collider that is a floor or may be in the way, with its box in the world, worked out
  // again only when its pose or its shape changed.
  struct Part {
    platform::Handle<platform::BoxCollider> collider;
    bool floor = false;
    bool known = false;  // solid and bounds worked out
    uint64_t poseVersion = 0, shapeVersion = 0;
    autopilot::Solid solid;
    autopilot::Box bounds;
    const PredictableMotion* mover = nullptr;  // what carries it, if anything
  };
  // The floors and walls of the play scene that are switched on, gathered again whenever a
  // collider joins or leaves the physics world (a level built or shown, one hidden); the tags
  // and layers are the scene file's.
  std::vector<Part>& Parts(platform::World& world, const Flight& flight);

  platform::Handle<const platform::Component> surveyedFor_;
  uint64_t partsMembership_ = 0;
  std::vector<Part> parts_;
  std::vector<platform::BoxCollider*> found_;
  std::vector<Crystal*> crystalsFound_;
  autopilot::Level level_;
  autopilot::Pilot pilot_;
  // This survey's forecasts: each mover's poses, from `first` in forecastPoses_.
  std::vector<std::pair<const PredictableMotion*, size_t>> forecasts_;
  std::vector<Pose> forecastPoses_;
  bool jumpHeld_ = false;
  bool tapHeld_ = false;
  platform::Vec2 tapAt_{0, 0};
  std::optional<double> clearedSince_;  // real time the tutorial's cleared panel was first seen
  int readingPrompt_ = -1;              // the tutorial prompt being read, and since when
  double promptSince_ = 0;
};

}  // namespace game
