// One gesture slot: several running touches grouped so that one callback hears of every begin,
// move and end of any of them. Client code forms gestures (DragObserver::CreateMultiTouch) and
// ends them; the framework only reports. The slots and their touch lists are made once.
#pragma once

#include <vector>

#include "platform/core/Handle.h"
#include "touch/MulticastEvent.h"

namespace game {

class DragObserver;
class ObserverMultiTouch;
class ObserverTouch;

// Called with the gesture whose touch changed.
using MultiTouchDelegate = MulticastEvent<ObserverMultiTouch&>;
// The observer's hook at the start of every touch begin, where clients form gestures.
using MultiTouchDispatchDelegate = MulticastEvent<>;

class ObserverMultiTouch {
 public:
  ObserverMultiTouch(int multiTouchId, int maxTouchCount, DragObserver* observer);

  bool Running = false;
  bool Start = false;        // true only while the delegate hears that a touch has just begun
  int ModifiedTouchIdx = 0;  // the touch slot whose change is being reported
  int TouchCount = 0;
  int MultiTouchId = 0;
  std::vector<ObserverTouch*> Touches;  // the gesture's touches in the first TouchCount entries
  void* UserData = nullptr;             // the framework never reads or writes it
  MultiTouchDelegate TouchDelegate;
  platform::Handle<DragObserver> Observer;

  // The touch whose change is being reported.
  ObserverTouch& ModifiedTouch() const;

  // Releases the touches from the gesture (they go on as ordinary touches) and frees the slot.
  void EndMultiTouch();
  void CreateMultiTouch() { Running = true; }
  void BeginMultiTouch(int touchIdx);
  void MultiTouch(int touchIdx);
};

}  // namespace game
