// A notification with any number of listeners. A listener may be tied to an owner (a component
// or object): once the owner is destroyed the listener is dropped and never called, so a late
// notification cannot reach a destroyed scene.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Handle.h"

namespace platform {

template <typename... Args>
class Signal {
 public:
  using Id = int;

  Id Connect(std::function<void(Args...)> fn) { return Add(std::move(fn), std::nullopt); }
  template <typename Owner>
  Id Connect(Owner* owner, std::function<void(Args...)> fn) {
    return Add(std::move(fn), Handle<Lived>(static_cast<Lived*>(owner)));
  }
  void Disconnect(Id id) {
    for (auto& l : listeners_) {
      if (l.id == id) l.fn = nullptr;
    }
  }
  void DisconnectAll() {
    for (auto& l : listeners_) l.fn = nullptr;
  }
  size_t Count() const {
    size_t n = 0;
    for (auto& l : listeners_) n += l.fn && (!l.owner || *l.owner);
    return n;
  }

  void Emit(Args... args) {
    // Listeners added while emitting wait for the next emission.
    ++emitting_;
    for (size_t i = 0, n = listeners_.size(); i < n && i < listeners_.size(); ++i) {
      if (!listeners_[i].fn) continue;
      if (listeners_[i].owner && !*listeners_[i].owner) {
        listeners_[i].fn = nullptr;
        continue;
      }
      auto fn = listeners_[i].fn;
      fn(args...);
    }
    if (--emitting_ == 0) std::erase_if(listeners_, [](const Listener& l) { return !l.fn; });
  }

 private:
  struct Listener {
    Id id;
    std::function<void(Args...)> fn;
    std::optional<Handle<Lived>> owner;
  };
  Id Add(std::function<void(Args...)> fn, std::optional<Handle<Lived>> owner) {
    listeners_.push_back({nextId_, std::move(fn), std::move(owner)});
    return nextId_++;
  }
  std::vector<Listener> listeners_;
  Id nextId_ = 1;
  int emitting_ = 0;
};

}  // namespace platform
