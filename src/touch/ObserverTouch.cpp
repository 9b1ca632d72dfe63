/*
 * Carries one finger through touch-down, moves and release, and raises the matching events on its
 * collider or on the observer. BeginTouch fills the slot, MoveTouch tells a first move from later
 * ones by `CurrentState`, and EndTouch closes it. After its own events each step also informs the
 * gesture the touch belongs to, if there is one.
 */
#include "touch/ObserverTouch.h"

#include "touch/DragObserver.h"
#include "touch/ObserverCollider.h"

namespace game {

namespace {

// A begin or move event goes to the receiving object when the touch may send to it, else to
// the observer's NC event of the same kind.
void Route(ObserverTouch& t, TouchEvent ObserverCollider::*own, TouchEvent DragObserver::*nc) {
  ObserverCollider* c = t.TouchCollider.Get();
  if (c && t.SendMessage()) {
    (c->*own).Raise(t);
  } else if (DragObserver* o = t.Observer.Get()) {
    (o->*nc).Raise(t);
  }
}

// Gives null unless the touch is in a gesture and its slot number is within the observer's list.
// Callers ask after raising their events, since a listener may have formed or ended the gesture
// meanwhile.
ObserverMultiTouch* GestureOf(ObserverTouch& t) {
  DragObserver* o = t.Observer.Get();
  if (!t.MultiTouch || !o || t.MultiTouchId < 0 || t.MultiTouchId >= static_cast<int>(o->MultiTouches.size()))
    return nullptr;
  return &o->MultiTouches[static_cast<size_t>(t.MultiTouchId)];
}

}  // namespace

void ObserverTouch::BeginTouch(const platform::Touch& record, int systemTouchId, platform::Vec3 startPos,
                               ObserverCollider* collider, const platform::RaycastHit& hit, bool isPhysics) {
  Running = true;
  AllowManyTouches = false;
  FingerId = record.fingerId;
  SystemTouchId = systemTouchId;
  CurrentState = FingerState::FingerDown;
  IsPhysics = isPhysics;
  TouchCollider = collider;
  Hit = hit;
  StartPos = LastPos = startPos;
  MultiTouch = false;
  SendMessagesWhileMultiTouch = true;
  // The hook runs once the slot is filled and `MultiTouch` reset, so listeners see what the finger
  // landed on and a gesture formed here is not wiped again.
  if (DragObserver* o = Observer.Get()) o->DispatchDelegate.Raise();
  Route(*this, &ObserverCollider::TouchDown, &DragObserver::NCTouchDown);
  if (ObserverMultiTouch* g = GestureOf(*this)) g->BeginMultiTouch(TouchId);
}

void ObserverTouch::MoveTouch(int systemTouchId, platform::Vec3 pos) {
  LastPos = pos;
  SystemTouchId = systemTouchId;
  if (CurrentState == FingerState::FingerMove) {
    Route(*this, &ObserverCollider::Moving, &DragObserver::NCMoving);
  } else {
    // The first move raises BeginMove alone; Moving starts with the second.
    CurrentState = FingerState::FingerMove;
    Route(*this, &ObserverCollider::BeginMove, &DragObserver::NCBeginMove);
  }
  if (ObserverMultiTouch* g = GestureOf(*this)) g->MultiTouch(TouchId);
}

void ObserverTouch::EndTouch(int systemTouchId, platform::Vec3 pos) {
  SystemTouchId = systemTouchId;
  LastPos = pos;
  // A touch held back inside a gesture raises no end events at all, not even the NC ones.
  if (SendMessage()) {
    ObserverCollider* c = TouchCollider.Get();
    DragObserver* o = Observer.Get();
    if (CurrentState == FingerState::FingerMove) {
      if (c)
        c->EndMove.Raise(*this);
      else if (o)
        o->NCEndMove.Raise(*this);
    }
    if (c)
      c->TouchUp.Raise(*this);
    else if (o)
      o->NCTouchUp.Raise(*this);
  }
  // Set only now because the test above needs the old state to know whether a move must be ended;
  // the gesture's listeners can recognise the lift by Ended.
  CurrentState = FingerState::Ended;
  if (ObserverMultiTouch* g = GestureOf(*this)) g->MultiTouch(TouchId);
  Running = false;
}

}  // namespace game
