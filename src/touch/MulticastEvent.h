// The touch framework's events are the engine's signals, spelled as the framework spells them:
// `+=` connects a handler, `-=` takes out its last occurrence, `Raise` emits (see Signal.h for the
// order of calls and what may change while an event is raised).
#pragma once

#include "platform/core/Delegate.h"
#include "platform/core/Signal.h"

namespace game {

using platform::Bound;
using platform::Delegate;

template <typename... Args>
class MulticastEvent : public platform::Signal<Args...> {
 public:
  using Handler = Delegate<Args...>;

  MulticastEvent& operator+=(const Handler& h) {
    this->Connect(h);
    return *this;
  }
  MulticastEvent& operator-=(const Handler& h) {
    this->Disconnect(h);
    return *this;
  }
  // Takes out every handler.
  void Clear() { this->DisconnectAll(); }
  void Raise(Args... args) { this->Emit(args...); }
};

}  // namespace game
