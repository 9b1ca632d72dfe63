// Takes away the stars the ship touches: every frame each active object tagged "Star" whose
// trigger's box meets the ship's collider box is switched off. Stars are not counted.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace platform {
class Collider;
}

namespace game {

class StarCollector : public platform::Component {
 public:
  // The object whose collider picks the stars up.
  platform::Handle<platform::SceneObject> player;

  void Start() override;
  void Update() override;

  void CheckStarCollection();
  // Whether the two colliders' world boxes overlap or touch on all three axes.
  bool IsPlayerTouchingStar(const platform::Collider& starCollider) const;

  static void Describe(platform::TypeBuilder<StarCollector>& t);
};

}  // namespace game
