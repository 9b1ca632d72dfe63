// One touch slot of the drag observer: holds a finger from touch-down to release and raises its
// events, on the touch-receiving object it landed on or, without one, on the observer's own
// events. The slots are made once with the observer and reused, so a touch allocates nothing.
#pragma once

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"
#include "platform/physics/Contact.h"
#include "touch/FingerState.h"

namespace game {

class DragObserver;
class ObserverCollider;

class ObserverTouch {
 public:
  ObserverTouch(int touchId, DragObserver* observer) : TouchId(touchId), Observer(observer) {}

  bool Running = false;
  int FingerId = 0;       // the platform's finger id (0 for the mouse)
  int SystemTouchId = 0;  // index in this frame's platform touches; -1 for the mouse
  int MultiTouchId = 0;   // the gesture slot, while MultiTouch
  int TouchId = 0;        // this slot's index in the observer's Touches
  platform::Vec3 StartPos{0, 0, 0};
  platform::Vec3 LastPos{0, 0, 0};
  platform::Handle<ObserverCollider> TouchCollider;
  FingerState CurrentState = FingerState::Idle;
  bool MultiTouch = false;
  bool SendMessagesWhileMultiTouch = false;
  bool AllowManyTouches = false;  // other fingers may land on the same object meanwhile
  platform::Handle<DragObserver> Observer;
  platform::RaycastHit Hit;  // the observer's last accepted physics hit at touch-down
  bool IsPhysics = false;
  void* UserData = nullptr;  // the framework never reads or writes it

  // Whether this touch's events may go to its receiving object.
  bool SendMessage() const { return !MultiTouch || SendMessagesWhileMultiTouch; }

  void BeginTouch(const platform::Touch& record, int systemTouchId, platform::Vec3 startPos, ObserverCollider* collider,
                  const platform::RaycastHit& hit, bool isPhysics);
  void MoveTouch(int systemTouchId, platform::Vec3 pos);
  void EndTouch(int systemTouchId, platform::Vec3 pos);
};

}  // namespace game
