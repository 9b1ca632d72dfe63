// Lets one finger (or the mouse) drag this object across the lab's plane by its ObserverCollider.
#pragma once

#include "lab/LabStatus.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "touch/ObserverCollider.h"

namespace game {

class LabDraggable : public platform::Component {
 public:
  platform::Handle<LabStatus> status;

  void Start() override;

  static void Describe(platform::TypeBuilder<LabDraggable>& t);

 private:
  void OnDown(ObserverTouch& t);
  void OnBeginMove(ObserverTouch& t);
  void OnMoving(ObserverTouch& t);
  void OnEndMove(ObserverTouch& t);
  void Follow(const ObserverTouch& t);
  platform::Vec3 grabOffset_{0, 0, 0};
  platform::Handle<ObserverCollider> collider_;
};

}  // namespace game
