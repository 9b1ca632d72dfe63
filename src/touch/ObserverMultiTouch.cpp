/*
 * Passes changes of a grouped touch on to the gesture's listeners. The touch's slot index is
 * stored before each report, so a listener can reach the touch through ModifiedTouch().
 */
#include "touch/ObserverMultiTouch.h"

#include "touch/DragObserver.h"

namespace game {

ObserverMultiTouch::ObserverMultiTouch(int multiTouchId, int maxTouchCount, DragObserver* observer)
    : MultiTouchId(multiTouchId), Touches(static_cast<size_t>(maxTouchCount), nullptr), Observer(observer) {}

ObserverTouch& ObserverMultiTouch::ModifiedTouch() const {
  return Observer->Touches[static_cast<size_t>(ModifiedTouchIdx)];
}

// Clearing the listeners keeps them from hearing the slot's next gesture. `TouchCount` and
// `Touches` keep their old values.
void ObserverMultiTouch::EndMultiTouch() {
  TouchDelegate.Clear();
  Running = false;
  for (int i = 0; i < TouchCount; ++i) {
    if (ObserverTouch* t = Touches[static_cast<size_t>(i)]) t->MultiTouch = false;
  }
}

void ObserverMultiTouch::BeginMultiTouch(int touchIdx) {
  ModifiedTouchIdx = touchIdx;
  Start = true;
  TouchDelegate.Raise(*this);
  Start = false;
}

void ObserverMultiTouch::MultiTouch(int touchIdx) {
  ModifiedTouchIdx = touchIdx;
  TouchDelegate.Raise(*this);
}

}  // namespace game
