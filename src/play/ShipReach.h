// How far the ship reaches: the upward speed a jump starts with, the pull that brings it down and
// its forward speed in each galaxy. Kept in assets/ship_reach.json, which the level generator reads
// too, so the levels are laid out for the ship the game flies (and the autopilot models).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace game {

struct ShipReach {
  float jumpSpeed = 0;
  float gravity = 0;
  std::vector<float> galaxySpeeds;

  // The reach in ship_reach.json under `assetRoot`, read once per root. Throws SceneError naming
  // the file and the field when it is missing or broken.
  static const ShipReach& Read(const std::string& assetRoot);
  static void Describe(platform::TypeBuilder<ShipReach>& t);
};

}  // namespace game
