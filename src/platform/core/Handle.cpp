/*
 * Hands out the slots that Lived objects hold for their lifetime; Acquire takes the most recently
 * released slot before growing the table, and Release ends the old generation.
 */
#include "platform/core/Handle.h"

namespace platform {

std::vector<LifeTable::Slot>& LifeTable::Slots() {
  static std::vector<Slot> slots(1);
  return slots;
}

std::vector<uint32_t>& LifeTable::FreeList() {
  static std::vector<uint32_t> free;
  return free;
}

LifeTable::Id LifeTable::Acquire(void*) {
  auto& slots = Slots();
  auto& free = FreeList();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[index].used = true;
  return {index, slots[index].generation};
}

void LifeTable::Release(Id id) {
  auto& slots = Slots();
  // A repeated release no longer matches the generation, so a slot cannot enter the free list
  // twice.
  if (id.index == 0 || id.index >= slots.size() || slots[id.index].generation != id.generation) return;
  slots[id.index].generation++;
  slots[id.index].used = false;
  FreeList().push_back(id.index);
}

}  // namespace platform
