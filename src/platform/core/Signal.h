// A notification with any number of listeners, called in the order they were connected each time
// it is emitted. A listener is a delegate (see Delegate.h) or any callable, which the signal then
// keeps. A listener may be tied to an owner (a component or object): once the owner is destroyed
// the listener is dropped and never called, so a late notification cannot reach a destroyed
// scene; a delegate whose target is an engine object is tied to it by itself.
//
// The same delegate may be connected more than once; disconnecting it takes out its last
// occurrence. Listeners may connect and disconnect listeners while the signal is emitted: one
// connected then is first called at the next emission, one disconnected then is not called any
// more. A listener may emit the same signal again. Emitting allocates nothing; connecting a
// delegate allocates nothing once the list has grown to its size (a callable other than a
// delegate is kept in storage of its own).
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/core/Handle.h"

namespace platform {

namespace signal_detail {
template <typename F, typename T>
concept OtherThan = !std::is_same_v<std::remove_cvref_t<F>, T>;
}  // namespace signal_detail

template <typename... Args>
class Signal {
 public:
  using Id = int;
  using Handler = Delegate<Args...>;

  Id Connect(const Handler& handler) { return handler ? Add(handler, nullptr) : 0; }
  template <signal_detail::OtherThan<Handler> F>
  Id Connect(F&& fn) {
    return Keep(std::forward<F>(fn), nullptr);
  }
  template <typename Owner, typename F>
  Id Connect(Owner* owner, F&& fn) {
    return Keep(std::forward<F>(fn), static_cast<const Lived*>(owner));
  }

  void Disconnect(Id id) {
    for (size_t i = 0; i < listeners_.size(); ++i) {
      if (listeners_[i].id == id && !listeners_[i].removed) return Remove(i);
    }
  }
  // Takes out the last occurrence of `handler`.
  void Disconnect(const Handler& handler) {
    for (size_t i = listeners_.size(); i-- > 0;) {
      if (!listeners_[i].removed && listeners_[i].handler == handler) return Remove(i);
    }
  }
  void DisconnectAll() {
    if (emitting_ == 0) {
      listeners_.clear();
      return;
    }
    for (Listener& l : listeners_) l.removed = true;
    hasRemoved_ = true;
  }

  // Listeners that would be called (those of destroyed owners do not count).
  int Count() const {
    int n = 0;
    for (const Listener& l : listeners_) n += !l.removed && l.handler.Alive();
    return n;
  }
  bool Empty() const { return Count() == 0; }

  void Emit(Args... args) {
    const Depth depth(*this);
    for (size_t i = 0, n = listeners_.size(); i < n; ++i) {
      if (listeners_[i].removed) continue;
      if (!listeners_[i].handler.Alive()) {
        Remove(i);
        continue;
      }
      const Handler handler = listeners_[i].handler;  // the list may grow under the call
      handler(args...);
    }
  }

 private:
  struct KeptBase {
    virtual ~KeptBase() = default;
  };
  template <typename F>
  struct Kept : KeptBase {
    template <typename G>
    explicit Kept(G&& g) : fn(std::forward<G>(g)) {}
    F fn;
  };
  struct Listener {
    Id id;
    Handler handler;
    std::unique_ptr<KeptBase> kept;  // what `handler` calls, when the signal keeps it
    bool removed;
  };
  // Removal waits for the outermost emission to end, so a listener being called stays in place.
  struct Depth {
    Signal& signal;
    explicit Depth(Signal& s) : signal(s) { ++signal.emitting_; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;
    ~Depth() {
      if (--signal.emitting_ == 0 && signal.hasRemoved_) {
        std::erase_if(signal.listeners_, [](const Listener& l) { return l.removed; });
        signal.hasRemoved_ = false;
      }
    }
  };

  template <typename F>
  Id Keep(F&& fn, const Lived* owner) {
    auto kept = std::make_unique<Kept<std::decay_t<F>>>(std::forward<F>(fn));
    const Handler handler = Handler::Invoking(&kept->fn);
    return Add(owner ? handler.WatchedBy(*owner) : handler, std::move(kept));
  }
  Id Add(const Handler& handler, std::unique_ptr<KeptBase> kept) {
    listeners_.push_back({nextId_, handler, std::move(kept), false});
    return nextId_++;
  }
  void Remove(size_t i) {
    if (emitting_ > 0) {
      listeners_[i].removed = true;
      hasRemoved_ = true;
    } else {
      listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }

  std::vector<Listener> listeners_;
  Id nextId_ = 1;
  int emitting_ = 0;
  bool hasRemoved_ = false;
};

}  // namespace platform
