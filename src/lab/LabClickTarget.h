// A button-like object that tells a click, a double click and a long click apart and raises them
// on its ObserverCollider: a touch that lifts within `longClickDuration` real seconds without
// straying `minimumDistanceToMove` world units is a click, or a double click when it comes within
// `doubleClickDuration` of the click before it; a touch held still that long is a long click.
#pragma once

#include "lab/LabStatus.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "touch/ObserverCollider.h"

namespace game {

class LabClickTarget : public platform::Component {
 public:
  platform::Handle<LabStatus> status;
  float doubleClickDuration = 0.35f;
  float longClickDuration = 0.6f;
  float minimumDistanceToMove = 0.3f;

  void Start() override;
  void Update() override;

  static void Describe(platform::TypeBuilder<LabClickTarget>& t);

 private:
  void OnDown(ObserverTouch& t);
  void OnMove(ObserverTouch& t);
  void OnUp(ObserverTouch& t);
  void OnClicked(ObserverTouch& t);
  void OnDoubleClicked(ObserverTouch& t);
  void OnLongClicked(ObserverTouch& t);
  double Now() const;

  platform::Handle<ObserverCollider> collider_;
  ObserverTouch* held_ = nullptr;  // the touch on the target, until it lifts
  double downTime_ = 0;
  double lastClickTime_ = -1e9;
  bool moved_ = false;
  bool longDone_ = false;
  int clicks_ = 0;
};

}  // namespace game
