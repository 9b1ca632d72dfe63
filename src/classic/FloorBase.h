// The floor pieces of one classic level, listed together in the scene.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

class FloorBase : public platform::Component {
 public:
  std::vector<platform::Handle<platform::SceneObject>> floors;

  static void Describe(platform::TypeBuilder<FloorBase>& t);
};

}  // namespace game
