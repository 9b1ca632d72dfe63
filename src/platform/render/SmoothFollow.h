// A camera mount that trails a target: it keeps `distance` behind the target along the
// target's heading and `height` above it, turns toward the target's heading and rises or sinks
// toward its height smoothly, and always looks at the target. Runs in the late-frame pass, after
// the target has moved for the frame; stands still while the time scale is 0 or without target.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace platform {

class SmoothFollow : public Component {
 public:
  Handle<SceneObject> target;
  float distance = 10;        // behind the target, measured on the ground plane
  float height = 5;           // above the target
  float heightDamping = 2;    // how quickly the height follows, per second (0: at once)
  float rotationDamping = 3;  // how quickly the heading follows, per second (0: at once)

  void LateUpdate() override;

  static void Describe(TypeBuilder<SmoothFollow>& t);
};

}  // namespace platform
