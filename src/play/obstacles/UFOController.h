// A decorative flying saucer: flies in from an entry point to a centre point, wanders between a
// few random points in a box far ahead, then leaves through an exit point and removes its own
// object. It banks smoothly toward where it is going and never turns about the vertical.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

enum class UFOState { Entering = 0, Wandering = 1, Exiting = 2 };

class UFOController : public platform::Component {
 public:
  float entrySpeed = 5;
  float movementSpeed = 3;
  float exitSpeed = 5;
  int minimumWanderingPositions = 3;
  platform::Vec3 entryPoint{0, 12, 0};
  platform::Vec3 exitPoint{0, -12, 0};
  platform::Vec3 centerPosition{0, -12, 0};
  platform::Vec2 wanderingAreaSize{3, 6};  // width (x) and height (y) of the wander box
  float minZDistance = 80;
  float maxZDistance = 100;
  float tiltAmount = 15;     // degrees at full sideways or vertical motion
  float tiltSmoothness = 5;  // rate of easing toward the bank
  platform::Vec3 targetPosition{0, 0, 0};
  int positionsVisited = 0;
  UFOState currentState = UFOState::Entering;

  // A point counts as reached closer than this.
  static constexpr float kReachDistance = 0.1f;
  // The wander box is centred on this height whatever the centre point is.
  static constexpr float kWanderHeight = 6;

  void Start() override;
  void Update() override;

  void SetRandomTargetPosition();
  void MoveAndTilt(platform::Vec3 target, float speed);

  static void Describe(platform::TypeBuilder<UFOController>& t);
 private:
  bool Reached(platform::Vec3 point) const;
};

}  // namespace game

namespace platform {
// "Entering", "Wandering", "Exiting" or the numbers 0, 1, 2.
template <>
struct Codec<game::UFOState> {
  static constexpr const char* kind = "ufoState";
  static void Read(game::UFOState& v, const Json& j, LoadContext& ctx);
  static Json Write(const game::UFOState& v, SaveContext&);
};
}  // namespace platform
