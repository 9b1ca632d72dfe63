// Carries a camera forward at the classic ship's own forward speed, so it keeps its distance
// along the track without copying the ship's sideways steps or jumps.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

class PlaneMove;

class CameraFollow : public platform::Component {
 public:
  platform::Handle<PlaneMove> objplanemove;  // found on the object named "Player" at start

  void Start() override;
  void Update() override;

  static void Describe(platform::TypeBuilder<CameraFollow>& t);
};

}  // namespace game
