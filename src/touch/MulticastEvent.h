// An event with an ordered list of handlers, all called in the order they were added each time
// it is raised. The same handler may be added more than once; removing it takes out its last
// occurrence. Handlers may add and remove handlers while the event is being raised: one added
// then is first called at the next raise, one removed then is not called any more. Raising and
// changing the list allocate nothing once the list has grown to its size.
#pragma once

#include <algorithm>
#include <vector>

#include "touch/Delegate.h"

namespace game {

template <typename... Args>
class MulticastEvent {
 public:
  using Handler = Delegate<Args...>;

  MulticastEvent& operator+=(const Handler& h) {
    if (h) entries_.push_back({h, false});
    return *this;
  }
  MulticastEvent& operator-=(const Handler& h) {
    for (size_t i = entries_.size(); i-- > 0;) {
      if (entries_[i].removed || !(entries_[i].handler == h)) continue;
      if (raising_ > 0) {
        entries_[i].removed = true;
        hasRemoved_ = true;
      } else {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      }
      break;
    }
    return *this;
  }
  // Takes out every handler.
  void Clear() {
    if (raising_ == 0) {
      entries_.clear();
      return;
    }
    for (Entry& e : entries_) e.removed = true;
    hasRemoved_ = true;
  }
  // Handlers that would be called (destroyed targets do not count).
  int Count() const {
    int n = 0;
    for (const Entry& e : entries_) n += !e.removed && e.handler.Alive();
    return n;
  }
  bool Empty() const { return Count() == 0; }

  void Raise(Args... args) {
    struct Depth {
      MulticastEvent& event;
      explicit Depth(MulticastEvent& e) : event(e) { ++event.raising_; }
      ~Depth() {
        if (--event.raising_ == 0 && event.hasRemoved_) {
          std::erase_if(event.entries_, [](const Entry& e) { return e.removed; });
          event.hasRemoved_ = false;
        }
      }
    } depth(*this);
    for (size_t i = 0, n = entries_.size(); i < n; ++i) {
      if (entries_[i].removed) continue;
      Handler h = entries_[i].handler;  // the list may grow under the call
      h(args...);
    }
  }

 private:
  struct Entry {
    Handler handler;
    bool removed;
  };
  std::vector<Entry> entries_;
  int raising_ = 0;
  bool hasRemoved_ = false;
};

}  // namespace game
