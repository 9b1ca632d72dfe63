// Weak handles to engine-owned things (objects, components). A handle stores a slot index and
// the generation the slot had when the handle was made; destroying the target bumps the
// generation, so every old handle reads as empty from then on. Index 0 is never used: a
// default handle is empty.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace platform {

class LifeTable {
 public:
  struct Id {
    uint32_t index = 0;
    uint32_t generation = 0;
  };
  static Id Acquire(void* target);
  static void Release(Id id);
  static bool Alive(Id id) {
    auto& s = Slots();
    return id.index != 0 && id.index < s.size() && s[id.index].generation == id.generation;
  }

 private:
  struct Slot {
    uint32_t generation = 1;
    bool used = false;
  };
  static std::vector<Slot>& Slots();
  static std::vector<uint32_t>& FreeList();
};

// Base of everything a handle can point at.
class Lived {
 public:
  Lived() : lifeId_(LifeTable::Acquire(this)) {}
  Lived(const Lived&) = delete;
  Lived& operator=(const Lived&) = delete;
  virtual ~Lived() { LifeTable::Release(lifeId_); }
  LifeTable::Id LifeId() const { return lifeId_; }

 private:
  LifeTable::Id lifeId_;
};

template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) {  // NOLINT: implicit on purpose, handles are made from pointers everywhere
    if (target) {
      ptr_ = target;
      id_ = static_cast<const Lived*>(target)->LifeId();
    }
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}

  T* Get() const { return ptr_ && LifeTable::Alive(id_) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = Handle(); }

  // Two handles are equal when they were made from the same live target (or are both empty).
  friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

 private:
  T* ptr_ = nullptr;
  LifeTable::Id id_;
};

}  // namespace platform
