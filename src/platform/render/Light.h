// The scene's one directional light (a distant star): it shines along its transform's forward
// axis. The first active, enabled light is used.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Light : public Component {
 public:
  Color color{1, 0.96f, 0.9f, 1};
  float intensity = 1;

  // The direction the light travels in, world space.
  Vec3 Direction() const { return transform().Forward(); }
  static Light* Main();

  static void Describe(TypeBuilder<Light>& t);
};

}  // namespace platform
