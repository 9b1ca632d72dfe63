// Carries a floor piece backwards, toward the ship, at one speed shared by every floor piece.
// Each play scene's start sets the speed to 0, so floors stand still unless code changes it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

class FloorMove : public platform::Component {
 public:
  // Units per second, for all floor pieces together.
  static inline float movespeed = 0;

  void Start() override;
  void Update() override;

  static void Describe(platform::TypeBuilder<FloorMove>& t);
};

}  // namespace game
