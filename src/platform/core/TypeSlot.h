// A small number of its own for each type, given on first use: an index into tables kept by
// type, which is cheaper than hashing the type's name at every look-up. Numbers are handed out
// to any thread safely. A library linked into a module may hand out its own numbers, so a table
// keeps the type beside each entry and checks it.
#pragma once

#include <atomic>
#include <cstddef>

namespace platform {
namespace type_slot_detail {
inline std::atomic<size_t> next{0};
}

template <typename T>
size_t TypeSlot() {
  static const size_t slot = type_slot_detail::next.fetch_add(1, std::memory_order_relaxed);
  return slot;
}

}  // namespace platform
