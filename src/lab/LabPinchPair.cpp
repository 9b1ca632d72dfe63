/*
 * Scales and turns the object by the distance and angle between two fingers. OnTouchBegins looks
 * for two ungrouped touches on this collider and joins them into a multi-touch, whose delegate
 * then calls OnGesture. The first call records the starting distance, angle and scale, later calls
 * apply the change since then, and the call for a lifted finger closes the gesture.
 */
#include "lab/LabPinchPair.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace game {

namespace {
float Distance(const ObserverTouch& a, const ObserverTouch& b) {
  return std::hypot(b.LastPos.x - a.LastPos.x, b.LastPos.y - a.LastPos.y);
}
float AngleDegrees(const ObserverTouch& a, const ObserverTouch& b) {
  return std::atan2(b.LastPos.y - a.LastPos.y, b.LastPos.x - a.LastPos.x) * 57.2957795f;
}
}  // namespace

void LabPinchPair::Start() {
  collider_ = object().GetComponent<ObserverCollider>();
  observer_ = DragObserver::Instance(world());
  if (!collider_ || !observer_) return;
  collider_->TouchDown += Bound<&LabPinchPair::OnDown>(this);
  observer_->DispatchDelegate += Bound<&LabPinchPair::OnTouchBegins>(this);
}

void LabPinchPair::OnDown(ObserverTouch& t) {
  t.AllowManyTouches = true;
  if (!t.MultiTouch && status)
    status->Report(LabStatus::Area::Gesture, platform::Str("finger ", t.FingerId, " on the pair"));
}

// Runs at the start of every touch begin: the beginning touch already knows what it landed on.
void LabPinchPair::OnTouchBegins() {
  std::array<int, 2> pair{-1, -1};
  int found = 0;
  // Stopping at two matches keeps found a valid index into pair.
  for (int i = observer_->GetFirstNonMultiTouch(); i >= 0 && found < 2; i = observer_->GetNextNonMultiTouch(i)) {
    if (observer_->Touches[static_cast<size_t>(i)].TouchCollider == collider_.Get())
      pair[static_cast<size_t>(found++)] = i;
  }
  if (found < 2) return;
  ObserverMultiTouch* g = observer_->CreateMultiTouch(pair);
  if (g) g->TouchDelegate += Bound<&LabPinchPair::OnGesture>(this);
}

void LabPinchPair::OnGesture(ObserverMultiTouch& g) {
  // Both touches are read below, so a gesture with fewer has nothing to measure.
  if (g.TouchCount < 2) return;
  const ObserverTouch& a = *g.Touches[0];
  const ObserverTouch& b = *g.Touches[1];
  if (g.Start) {
    // The floor keeps the division below from hitting zero when both fingers start at the same
    // point.
    startDistance_ = std::max(Distance(a, b), 0.01f);
    startAngle_ = AngleDegrees(a, b);
    startScale_ = transform().LocalScale().x;
    scale_ = 1;
    turn_ = 0;
    if (status) status->Report(LabStatus::Area::Gesture, "pinch began");
    return;
  }
  if (g.ModifiedTouch().CurrentState == FingerState::Ended) {
    observer_->EndMultiTouch(g);
    // Keeps the turn for the next gesture to build on. The scale needs no such sum, since the next
    // start reads it back from the transform.
    startTurn_ += turn_;
    if (status) status->Report(LabStatus::Area::Gesture, "pinch ended " + Summary());
    return;
  }
  // The limits apply to the resulting scale, not to the pinch factor: from scale 2, doubling the
  // distance gives 4, clamped to 2.5, so scale_ becomes 1.25.
  scale_ = std::clamp(startScale_ * Distance(a, b) / startDistance_, minimumScale, maximumScale) / startScale_;
  // Takes the short way round where atan2 jumps: from 170 to -170 degrees the difference is -340,
  // which becomes 20.
  turn_ = std::remainder(AngleDegrees(a, b) - startAngle_, 360.0f);
  const float s = startScale_ * scale_;
  transform().SetLocalScale(platform::Vec3(s, s, s));
  transform().SetLocalEulerAngles(platform::Vec3(0, 0, startTurn_ + turn_));
  if (status) status->Report(LabStatus::Area::Gesture, "pinching " + Summary(), false);
}

std::string LabPinchPair::Summary() const {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "x%.2f turn %.0f deg", static_cast<double>(scale_), static_cast<double>(turn_));
  return buffer;
}

void LabPinchPair::Describe(platform::TypeBuilder<LabPinchPair>& t) {
  QUORVEL_FIELDS(t, status, minimumScale, maximumScale);
}

}  // namespace game
