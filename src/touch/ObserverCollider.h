// The touch-receiving component: on a scene object it registers with the scene's drag observer,
// offers a box around the object that the observer tests as a rectangle in the world's x-y plane
// (`ColliderSize` and `ColliderPos`, both scaled by the object's own scale; rotation plays no
// part), and carries ten events. The observer raises the five touch events; click, double
// click, long click and focus are raised only by a client calling the matching operation (the
// framework has no rule of its own for them).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/physics/Contact.h"
#include "platform/render/Bounds.h"
#include "platform/render/MeshRenderer.h"
#include "touch/DragObserver.h"

namespace game {

// Left, bottom, width and height in world units.
struct ObserverRect {
  float left = 0, bottom = 0, width = 0, height = 0;
};

class ObserverCollider : public platform::Component {
 public:
  TouchEvent TouchUp, TouchDown, Click, DoubleClick, LongClick, BeginMove, Moving, EndMove, FocusOn, FocusOff;

  bool IsDraggable = false;  // for clients; the framework never reads or writes these two
  bool IsDragging = false;
  platform::Vec3 ColliderSize{0, 0, 0};  // full size of the box before the object's scale
  platform::Vec3 ColliderPos{0, 0, 0};   // box centre from the object's position, before its scale
  void* UserData = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OnTouchUp(ObserverTouch& t) { TouchUp.Raise(t); }
  void OnTouchDown(ObserverTouch& t) { TouchDown.Raise(t); }
  void OnClick(ObserverTouch& t) { Click.Raise(t); }
  void OnDoubleClick(ObserverTouch& t) { DoubleClick.Raise(t); }
  void OnLongClick(ObserverTouch& t) { LongClick.Raise(t); }
  void OnBeginMove(ObserverTouch& t) { BeginMove.Raise(t); }
  void OnMoving(ObserverTouch& t) { Moving.Raise(t); }
  void OnEndMove(ObserverTouch& t) { EndMove.Raise(t); }
  // The focus flag changes even when nobody listens.
  void OnFocusOn(ObserverTouch& t);
  void OnFocusOff(ObserverTouch& t);
  bool HasFocus() const { return hasFocus_; }
  void SetHasFocus(bool focus) { hasFocus_ = focus; }  // raises nothing

  platform::Transform& Trans() const { return transform(); }
  // The box (centre and size) at the object's current place; also kept in Bounds().
  const platform::Bounds& RecalculateBounds();
  const platform::Bounds& Bounds() const { return bounds_; }
  const ObserverRect& RcBounds() const { return rcBounds_; }
  // Whether the world point lies in the rectangle (left and bottom edges in, right and top out)
  // while the component is enabled and its object shown; z plays no part.
  bool HitTest(platform::Vec3 worldPos);
  // A ray hit on the object counts while the component is enabled and its object shown.
  bool HitTest(const platform::RaycastHit& hit) const;
  // Measures ColliderSize and ColliderPos from the object's renderer.
  void UpdateCollider();

  static void Describe(platform::TypeBuilder<ObserverCollider>& t);

 private:
  bool hasFocus_ = false;
  ObserverRect rcBounds_;
  platform::Bounds bounds_;
  platform::Handle<platform::MeshRenderer> ren_;
  platform::Handle<DragObserver> observer_;  // the one registered with
};

}  // namespace game
