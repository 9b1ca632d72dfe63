// Counts the heap allocations a bench program makes while `counting` is on, at malloc: ours,
// the C++ library's, Bullet's and the C library's alike. Include it in the one source file of a
// bench: it puts its own malloc family in front of the C library's (glibc), which every shared
// library then calls too.
#pragma once

#include <atomic>
#include <cstddef>

namespace allocation {
inline std::atomic<bool> counting{false};
inline std::atomic<long> count{0};
inline void Note() {
  if (counting.load(std::memory_order_relaxed)) count.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace allocation

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);

void* malloc(size_t size) {
  allocation::Note();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  allocation::Note();
  return __libc_calloc(count, size);
}
// A grow or shrink counts as one: it may move the block.
void* realloc(void* p, size_t size) {
  allocation::Note();
  return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
  allocation::Note();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }
int posix_memalign(void** out, size_t alignment, size_t size) {
  void* p = memalign(alignment, size);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
void free(void* p) { __libc_free(p); }
}
