/*
 * Turns raw touch events from the collider into clicks, double clicks and long clicks. A touch's
 * down, move and up handlers keep its state in held_, downTime_, moved_ and longDone_; Update
 * watches the held touch for the long click, while OnUp chooses between a click and a double
 * click. The results are raised on the same collider, whose click events this component also
 * listens to for its status lines.
 */
#include "lab/LabClickTarget.h"

#include <cmath>

#include "platform/core/World.h"

namespace game {

void LabClickTarget::Start() {
  collider_ = object().GetComponent<ObserverCollider>();
  if (!collider_) return;
  collider_->TouchDown += Bound<&LabClickTarget::OnDown>(this);
  collider_->BeginMove += Bound<&LabClickTarget::OnMove>(this);
  collider_->Moving += Bound<&LabClickTarget::OnMove>(this);
  collider_->TouchUp += Bound<&LabClickTarget::OnUp>(this);
  collider_->Click += Bound<&LabClickTarget::OnClicked>(this);
  collider_->DoubleClick += Bound<&LabClickTarget::OnDoubleClicked>(this);
  collider_->LongClick += Bound<&LabClickTarget::OnLongClicked>(this);
}

double LabClickTarget::Now() const { return world().time().unscaledTime; }

void LabClickTarget::OnDown(ObserverTouch& t) {
  held_ = &t;
  downTime_ = Now();
  moved_ = longDone_ = false;
}

void LabClickTarget::OnMove(ObserverTouch& t) {
  const platform::Vec3 d = t.LastPos - t.StartPos;
  // Once set, this lasts until the next down, so straying and coming back is still no click. With
  // the default 0.3, an offset of (0.2, 0.2) is about 0.28 and counts as still.
  if (std::hypot(d.x, d.y) > minimumDistanceToMove) moved_ = true;
}

void LabClickTarget::Update() {
  if (!held_ || moved_ || longDone_ || !collider_) return;
  if (Now() - downTime_ >= longClickDuration) {
    // Set before the event is raised: it fires once per touch, and the lift that follows adds no
    // click.
    longDone_ = true;
    collider_->OnLongClick(*held_);
  }
}

void LabClickTarget::OnUp(ObserverTouch& t) {
  held_ = nullptr;
  if (moved_ || longDone_ || !collider_) return;
  if (Now() - lastClickTime_ <= doubleClickDuration) {
    // Forgetting the time keeps a third quick tap from making another double click: lifts at 10.0,
    // 10.3 and 10.5 give a click, a double click and a click.
    lastClickTime_ = -1e9;
    collider_->OnDoubleClick(t);
  } else {
    lastClickTime_ = Now();
    collider_->OnClick(t);
  }
}

void LabClickTarget::OnClicked(ObserverTouch&) {
  if (status) status->Report(LabStatus::Area::Click, platform::Str("click on ", object().name, " (", ++clicks_, ")"));
}

void LabClickTarget::OnDoubleClicked(ObserverTouch&) {
  if (status) status->Report(LabStatus::Area::Click, platform::Str("double click on ", object().name));
}

void LabClickTarget::OnLongClicked(ObserverTouch&) {
  if (status) status->Report(LabStatus::Area::Click, platform::Str("long click on ", object().name));
}

void LabClickTarget::Describe(platform::TypeBuilder<LabClickTarget>& t) {
  QUORVEL_FIELDS(t, status, doubleClickDuration, longClickDuration, minimumDistanceToMove);
}

}  // namespace game
