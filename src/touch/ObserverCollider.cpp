/*
 * Places an object's box in the world and answers whether a touch falls on it. Start enrolls the
 * component with the world's observer and keeps a handle to it, through which OnDestroy withdraws.
 * Each point test rebuilds the box from the current transform, so moving or scaling the object
 * needs no further call.
 */
#include "touch/ObserverCollider.h"

#include "platform/core/Log.h"

namespace game {

void ObserverCollider::Awake() { ren_ = object().GetComponent<platform::MeshRenderer>(); }

void ObserverCollider::Start() {
  if (!enabled()) return;
  // With no observer in the world the handle stays empty, and OnDestroy then has nothing to undo.
  if (DragObserver* o = DragObserver::Instance(world())) {
    o->AddClient(this);
    observer_ = o;
  }
}

// Leaving the observer's list on destruction keeps it from filling with objects long gone;
// disabling or hiding only makes the component miss every test.
void ObserverCollider::OnDestroy() {
  if (DragObserver* o = observer_.Get()) o->RemoveClient(this);
}

void ObserverCollider::OnFocusOn(ObserverTouch& t) {
  // Set before the event is raised, so a listener asking HasFocus already gets the new state.
  hasFocus_ = true;
  FocusOn.Raise(t);
}

void ObserverCollider::OnFocusOff(ObserverTouch& t) {
  hasFocus_ = false;
  FocusOff.Raise(t);
}

const platform::Bounds& ObserverCollider::RecalculateBounds() {
  const platform::Vec3 p = transform().Position();
  const platform::Vec3 s = transform().LocalScale();
  bounds_.center = p + ColliderPos * s;
  bounds_.size = ColliderSize * s;
  return bounds_;
}

bool ObserverCollider::HitTest(platform::Vec3 worldPos) {
  if (!IsActiveAndEnabled()) return false;
  const platform::Bounds& b = RecalculateBounds();
  const platform::Vec3 c = b.center, e = b.size * 0.5f;
  rcBounds_.left = c.x - e.x;
  rcBounds_.bottom = c.y - e.y;
  rcBounds_.width = (c.x + e.x) - rcBounds_.left;
  rcBounds_.height = (c.y + e.y) - rcBounds_.bottom;
  // At position x 10, scale 3, ColliderSize.x 2 and ColliderPos.x 0, the rectangle spans 7 to 13:
  // 7 hits, 13 misses. A box of zero size contains no point.
  return rcBounds_.left <= worldPos.x && worldPos.x < rcBounds_.left + rcBounds_.width &&
         rcBounds_.bottom <= worldPos.y && worldPos.y < rcBounds_.bottom + rcBounds_.height;
}

bool ObserverCollider::HitTest(const platform::RaycastHit&) const { return IsActiveAndEnabled(); }

void ObserverCollider::UpdateCollider() {
  // Looks the renderer up again when the handle is empty, as it is before Awake.
  platform::MeshRenderer* r = ren_ ? ren_.Get() : object().GetComponent<platform::MeshRenderer>();
  if (!r) {
    platform::log::Warning("ObserverCollider on '" + object().name + "': no renderer to measure the box from");
    return;
  }
  const platform::Bounds world = r->WorldBounds();
  ColliderPos = transform().InverseTransformPoint(world.center);
  ColliderSize = world.size;
}

void ObserverCollider::Describe(platform::TypeBuilder<ObserverCollider>& t) {
  QUORVEL_FIELDS(t, IsDraggable, IsDragging, ColliderSize, ColliderPos);
  QUORVEL_OPERATIONS(t, UpdateCollider);
}

}  // namespace game
