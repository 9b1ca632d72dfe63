// A pair of objects that two fingers pinch (scale) and turn (about the view axis) together. The
// first finger on the pair lets a second one land there too; the observer's begin hook then
// groups the two into a gesture, whose callback follows both and ends the gesture when either
// finger lifts.
#pragma once

#include "lab/LabStatus.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "touch/ObserverCollider.h"

namespace game {

class LabPinchPair : public platform::Component {
 public:
  platform::Handle<LabStatus> status;
  float minimumScale = 0.4f;
  float maximumScale = 2.5f;

  void Start() override;

  static void Describe(platform::TypeBuilder<LabPinchPair>& t);

 private:
  void OnDown(ObserverTouch& t);
  void OnTouchBegins();
  void OnGesture(ObserverMultiTouch& g);
  std::string Summary() const;

  platform::Handle<ObserverCollider> collider_;
  platform::Handle<DragObserver> observer_;
  float startDistance_ = 1, startAngle_ = 0, startScale_ = 1;
  float startTurn_ = 0;         // the pair's turn about z before the gesture
  float scale_ = 1, turn_ = 0;  // of the gesture under way, relative to its start
};

}  // namespace game
