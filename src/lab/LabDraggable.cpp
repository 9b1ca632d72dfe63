/*
 * Moves the object with the finger while keeping the point where it was grabbed under that finger.
 * OnDown stores the offset between object and touch, and the begin, moving and end handlers all go
 * through Follow, which adds that offset to the touch's last position. The offset must therefore
 * be taken before the first Follow of a touch.
 */
#include "lab/LabDraggable.h"

#include <cmath>
#include <cstdio>

namespace game {

namespace {
std::string Place(platform::Vec3 p) {
  char buffer[48];
  // snprintf cuts off a text too long for the buffer and still terminates it.
  std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y));
  return buffer;
}
}  // namespace

void LabDraggable::Start() {
  collider_ = object().GetComponent<ObserverCollider>();
  if (!collider_) return;
  collider_->IsDraggable = true;
  collider_->TouchDown += Bound<&LabDraggable::OnDown>(this);
  collider_->BeginMove += Bound<&LabDraggable::OnBeginMove>(this);
  collider_->Moving += Bound<&LabDraggable::OnMoving>(this);
  collider_->EndMove += Bound<&LabDraggable::OnEndMove>(this);
}

void LabDraggable::OnDown(ObserverTouch& t) {
  const platform::Vec3 p = transform().Position();
  // An object at (2, 1) grabbed at (1.5, 1) gets the offset (0.5, 0); with the finger at (3, 2) it
  // then stands at (3.5, 2), without jumping to centre on the finger.
  grabOffset_ = platform::Vec3(p.x - t.StartPos.x, p.y - t.StartPos.y, 0);
  if (status) status->Report(LabStatus::Area::Drag, platform::Str("finger ", t.FingerId, " down on ", object().name));
}

void LabDraggable::OnBeginMove(ObserverTouch& t) {
  collider_->IsDragging = true;
  Follow(t);
  if (status) status->Report(LabStatus::Area::Drag, platform::Str("drag began ", object().name));
}

void LabDraggable::OnMoving(ObserverTouch& t) {
  Follow(t);
  // Label only: a log line for each movement would drown the began and dropped lines.
  if (status)
    status->Report(LabStatus::Area::Drag,
                   platform::Str("dragging ", object().name, " at ", Place(transform().Position())), false);
}

void LabDraggable::OnEndMove(ObserverTouch& t) {
  // Follows once more so that the place reported below is the one at the lift.
  Follow(t);
  collider_->IsDragging = false;
  if (status)
    status->Report(LabStatus::Area::Drag,
                   platform::Str("dropped ", object().name, " at ", Place(transform().Position())));
}

void LabDraggable::Follow(const ObserverTouch& t) {
  const platform::Vec3 p = transform().Position();
  // z is kept from the object, so a drag never changes its depth.
  transform().SetPosition(platform::Vec3(t.LastPos.x + grabOffset_.x, t.LastPos.y + grabOffset_.y, p.z));
}

void LabDraggable::Describe(platform::TypeBuilder<LabDraggable>& t) { QUORVEL_FIELDS(t, status); }

}  // namespace game
