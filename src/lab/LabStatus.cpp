/*
 * Gathers the lab components' messages in one place: Report picks the label for an area, sets its
 * text and optionally logs it. The observer's touches on nothing come in through the two handlers
 * bound in Start.
 */
#include "lab/LabStatus.h"

#include "platform/core/Log.h"
#include "touch/DragObserver.h"

namespace game {

void LabStatus::Start() {
  if (DragObserver* o = DragObserver::Instance(world())) {
    o->NCTouchDown += Bound<&LabStatus::OnNothingDown>(this);
    o->NCTouchUp += Bound<&LabStatus::OnNothingUp>(this);
  }
}

void LabStatus::Report(Area area, const std::string& text, bool log) {
  platform::Handle<platform::Text>* label = area == Area::Drag      ? &dragLabel
                                            : area == Area::Gesture ? &gestureLabel
                                            : area == Area::Click   ? &clickLabel
                                                                    : &effectLabel;
  // An unassigned label is skipped, but the text still reaches the log.
  if (*label) (*label)->SetText(text);
  if (log) platform::log::Info("TouchLab: " + text);
}

void LabStatus::OnNothingDown(ObserverTouch& t) {
  Report(Area::Drag, platform::Str("finger ", t.FingerId, " down on nothing"));
}

void LabStatus::OnNothingUp(ObserverTouch& t) {
  // Bypasses Report, so the drag label keeps its last text.
  platform::log::Info(platform::Str("TouchLab: finger ", t.FingerId, " up from nothing"));
}

void LabStatus::Describe(platform::TypeBuilder<LabStatus>& t) {
  QUORVEL_FIELDS(t, dragLabel, gestureLabel, clickLabel, effectLabel);
}

}  // namespace game
