// A callable bound to a target and one of its operations, small enough to copy around freely and
// comparable: two delegates are equal when they call the same operation on the same target. That
// equality is what a signal uses to find a listener again for removal. Making, copying and calling
// a delegate allocate nothing.
//
//   auto d = Bound<&TouchLab::OnTouchDown>(this);            // a member operation
//   auto e = Delegate<ObserverTouch&>::Of(&LogTouch);          // a free function
//
// A target that is an engine object (a component, a scene object) is watched: once it is
// destroyed the delegate reads as gone and calling it does nothing. Another engine object can be
// watched instead (`WatchedBy`), for a delegate whose target lives as long as that object.
#pragma once

#include <type_traits>

#include "platform/core/Handle.h"

namespace platform {

template <typename... Args>
class Delegate {
 public:
  Delegate() = default;

  // `Method` of `target`.
  template <auto Method, typename T>
  static Delegate To(T* target) {
    return Delegate(target, &CallMethod<T, Method>, nullptr);
  }
  // A function of the target (a lambda without captures will do): fn(*target, args...).
  template <typename T>
  static Delegate With(T* target, void (*fn)(T&, Args...)) {
    return Delegate(target, &CallWith<T>, reinterpret_cast<void (*)()>(fn));
  }
  // A function without a target.
  static Delegate Of(void (*fn)(Args...)) {
    return Delegate(static_cast<void*>(nullptr), &CallFree, reinterpret_cast<void (*)()>(fn));
  }
  // A callable object kept elsewhere (a lambda with captures): (*callable)(args...). The one who
  // keeps it keeps it alive for as long as the delegate may be called.
  template <typename F>
  static Delegate Invoking(F* callable) {
    return Delegate(callable, &CallObject<F>, nullptr);
  }

  // The same call, gone once `owner` is destroyed.
  Delegate WatchedBy(const Lived& owner) const {
    Delegate d = *this;
    d.watched_ = true;
    d.life_ = owner.LifeId();
    return d;
  }

  explicit operator bool() const { return thunk_ != nullptr; }
  // False once a watched target has been destroyed.
  bool Alive() const { return thunk_ && (!watched_ || LifeTable::Alive(life_)); }
  void operator()(Args... args) const {
    if (Alive()) thunk_(target_, fn_, args...);
  }

  friend bool operator==(const Delegate& a, const Delegate& b) {
    return a.target_ == b.target_ && a.thunk_ == b.thunk_ && a.fn_ == b.fn_;
  }

 private:
  using Thunk = void (*)(void* target, void (*fn)(), Args... args);

  template <typename T>
  Delegate(T* target, Thunk thunk, void (*fn)())
      : target_(const_cast<void*>(static_cast<const void*>(target))), thunk_(thunk), fn_(fn) {
    if constexpr (std::is_base_of_v<Lived, T>) {
      if (target) {
        watched_ = true;
        life_ = static_cast<const Lived*>(target)->LifeId();
      }
    }
  }
  template <typename T, auto Method>
  static void CallMethod(void* target, void (*)(), Args... args) {
    (static_cast<T*>(target)->*Method)(args...);
  }
  template <typename T>
  static void CallWith(void* target, void (*fn)(), Args... args) {
    reinterpret_cast<void (*)(T&, Args...)>(fn)(*static_cast<T*>(target), args...);
  }
  template <typename F>
  static void CallObject(void* target, void (*)(), Args... args) {
    (*static_cast<F*>(target))(args...);
  }
  static void CallFree(void*, void (*fn)(), Args... args) { reinterpret_cast<void (*)(Args...)>(fn)(args...); }

  void* target_ = nullptr;
  Thunk thunk_ = nullptr;
  void (*fn_)() = nullptr;
  bool watched_ = false;
  LifeTable::Id life_;
};

namespace delegate_detail {
template <auto Method>
struct MethodOf;
template <typename T, typename... A, void (T::*M)(A...)>
struct MethodOf<M> {
  using Class = T;
  using Type = Delegate<A...>;
};
}  // namespace delegate_detail

// The delegate calling `Method` on `target`, its argument types read from the operation.
template <auto Method>
auto Bound(typename delegate_detail::MethodOf<Method>::Class* target) {
  return delegate_detail::MethodOf<Method>::Type::template To<Method>(target);
}

}  // namespace platform
