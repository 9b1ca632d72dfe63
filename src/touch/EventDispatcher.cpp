/*
 * Each Dispatch wraps its arguments and calls Run, which links a Walk on its own stack into the
 * chain at walk_. RemoveListener corrects every Walk in that chain before erasing, so nested
 * dispatches stay in step with the list.
 */
#include "touch/EventDispatcher.h"

#include <algorithm>
#include <array>

namespace game {

void EventDispatcher::AttachListener(const EventListener& listener) {
  if (listener && !HasListener(listener)) delegates_.push_back(listener);
}

bool EventDispatcher::HasListener(const EventListener& listener) const {
  return std::find(delegates_.begin(), delegates_.end(), listener) != delegates_.end();
}

void EventDispatcher::RemoveListener(const EventListener& listener) {
  auto it = std::find(delegates_.begin(), delegates_.end(), listener);
  if (it == delegates_.end()) return;
  const int at = static_cast<int>(it - delegates_.begin());
  // Every dispatch under way keeps its place: a listener at or before its cursor shifts the
  // cursor back, one still ahead only shortens the walk.
  for (Walk* w = walk_; w; w = w->outer) {
    // An index past this walk's end belongs to a listener attached after it began.
    if (at >= w->count) continue;
    // With five listeners and idx 2, removing index 1 leaves idx 1 and count 4; the loop's
    // increment then reaches 2, the former index 3.
    if (at <= w->idx) --w->idx;
    --w->count;
  }
  delegates_.erase(it);
}

void EventDispatcher::Run(const EventArgs& args) {
  Walk walk;
  walk.count = static_cast<int>(delegates_.size());
  walk.outer = walk_;
  struct Scope {
    EventDispatcher& d;
    Walk& w;
    // Also runs when a listener throws, so walk_ never keeps pointing at a finished stack frame.
    ~Scope() {
      d.idx_ = w.idx;
      d.count_ = w.count;
      d.walk_ = w.outer;
    }
  } scope{*this, walk};
  walk_ = &walk;
  for (walk.idx = 0; walk.idx < walk.count; ++walk.idx) {
    // Called through a copy, because the listener may change the vector.
    EventListener listener = delegates_[static_cast<size_t>(walk.idx)];
    listener(args);
  }
}

void EventDispatcher::Dispatch(std::span<const std::any> args) { Run(EventArgs(args)); }

void EventDispatcher::Dispatch(const std::any& arg) {
  const std::array<std::any, 1> one{arg};
  Run(EventArgs(one));
}

void EventDispatcher::Dispatch() { Run(EventArgs()); }

std::string EventDispatcher::ToString() const { return "[EventsDispatcher] " + std::to_string(delegates_.size()); }

}  // namespace game
