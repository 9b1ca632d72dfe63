// Counts the heap allocations a bench program makes while `counting` is on. Include it in the
// one source file of a bench: it replaces the global operator new and delete.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace allocation {
inline std::atomic<bool> counting{false};
inline std::atomic<long> count{0};
}  // namespace allocation

void* operator new(std::size_t size) {
  if (allocation::counting.load(std::memory_order_relaxed)) allocation::count.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
