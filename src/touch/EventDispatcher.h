// A multicast event of the framework: an ordered list of listeners, each called once, in the
// order attached, every time the event is dispatched. A listener is a delegate (a target and one
// of its operations); equal delegates are one listener, so attaching one twice changes nothing.
//
//   EventDispatcher finished;
//   finished += Bound<&Door::OnFaded>(this);
//   finished.Dispatch(std::any(this));
//
// A dispatch walks the live list with a cursor kept here, not with a copy: a listener may detach
// itself, or one already called, or one still to come, and every remaining listener is still
// called exactly once. A listener attached during a dispatch is first called by the next one. A
// listener may dispatch the same event again; that inner dispatch walks the whole list and the
// outer one then carries on where it was.
#pragma once

#include <any>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Delegate.h"
#include "touch/EventArgs.h"

namespace game {

using platform::Bound;
using platform::Delegate;
using EventListener = Delegate<const EventArgs&>;

class EventDispatcher {
 public:
  void AttachListener(const EventListener& listener);
  void RemoveListener(const EventListener& listener);
  bool HasListener(const EventListener& listener) const;
  EventDispatcher& operator+=(const EventListener& listener) {
    AttachListener(listener);
    return *this;
  }
  EventDispatcher& operator-=(const EventListener& listener) {
    RemoveListener(listener);
    return *this;
  }

  // An exception from a listener ends the dispatch and reaches the caller; the listeners after
  // it are not called by this dispatch, and the dispatcher is ready for the next one.
  void Dispatch(std::span<const std::any> args);
  void Dispatch(const std::any& arg);
  void Dispatch();

  // "[EventsDispatcher] " and the number of listeners.
  std::string ToString() const;

  bool Dispatching() const { return walk_ != nullptr; }
  // The innermost dispatch's position and end (their last values once it is over).
  int Cursor() const { return walk_ ? walk_->idx : idx_; }
  int End() const { return walk_ ? walk_->count : count_; }
  const std::vector<EventListener>& Listeners() const { return delegates_; }

 private:
  struct Walk {
    int idx = 0;
    int count = 0;
    Walk* outer = nullptr;
  };
  void Run(const EventArgs& args);

  std::vector<EventListener> delegates_;
  Walk* walk_ = nullptr;  // the innermost dispatch under way; each lives on its caller's stack
  int idx_ = 0;
  int count_ = 0;
};

}  // namespace game
