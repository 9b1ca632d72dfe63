// "The" object of a kind within one world: the music player that registered first, the scene's
// fade once it was found. Game classes that expose such an object keep it here, a weak handle per
// kind, in a table the world holds among its services; two worlds never share an entry, and a
// destroyed object reads as empty. What makes an object the one (first made, first found, made on
// demand) stays the class's own rule.
#pragma once

#include <memory>
#include <typeinfo>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Service.h"
#include "platform/core/TypeSlot.h"

namespace platform {

class World;

class Instances : public Service {
 public:
  // The world's table, made on first use.
  static Instances& Of(World& world);

  // The entry for kind T, empty until the class sets it.
  template <typename T>
  Handle<T>& Slot() {
    const size_t slot = TypeSlot<T>();
    if (slot < entries_.size() && entries_[slot] && entries_[slot]->type == &typeid(T))
      return static_cast<Entry<T>&>(*entries_[slot]).handle;
    // A slot number handed out by another module's copy of TypeSlot may name another kind here.
    for (const auto& e : spilled_) {
      if (e->type == &typeid(T)) return static_cast<Entry<T>&>(*e).handle;
    }
    auto entry = std::make_unique<Entry<T>>();
    Handle<T>& handle = entry->handle;
    if (slot >= entries_.size()) entries_.resize(slot + 1);
    if (entries_[slot]) {
      spilled_.push_back(std::move(entry));
    } else {
      entries_[slot] = std::move(entry);
    }
    return handle;
  }

 private:
  struct EntryBase {
    explicit EntryBase(const std::type_info* t) : type(t) {}
    virtual ~EntryBase() = default;
    const std::type_info* type;
  };
  template <typename T>
  struct Entry : EntryBase {
    Entry() : EntryBase(&typeid(T)) {}
    Handle<T> handle;
  };
  std::vector<std::unique_ptr<EntryBase>> entries_;  // by TypeSlot
  std::vector<std::unique_ptr<EntryBase>> spilled_;
};

// The world's entry for kind T.
template <typename T>
Handle<T>& TheInstance(World& world) {
  return Instances::Of(world).Slot<T>();
}

}  // namespace platform
