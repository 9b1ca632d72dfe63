#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/physics/PhysicsState.h"

namespace platform::physics_detail {

namespace {

// Bullet expects every block it gets to be cleared. Fresh blocks come from calloc, which hands
// out large ones as pages the kernel has already cleared (touched only once used, where clearing
// them ourselves would touch a megabyte of pools at every start); a kept block is cleared as it
// is handed out again.
//
// Blocks of up to kClasses * kStep bytes, in steps of kStep, are each kept on the free list of
// their size once Bullet lets them go. A header just before each block says which list it goes
// back to (0: none, it is the C library's again) and where the C library's allocation starts.
constexpr size_t kStep = 16, kClasses = 64, kAlign = 16;
struct Header {
  size_t sizeClass;
  void* start;
};
static_assert(sizeof(Header) <= kAlign);
struct FreeBlock {
  FreeBlock* next;
};

// Worlds on other threads share the lists.
std::mutex gLock;
FreeBlock* gFree[kClasses + 1] = {};

// A cleared block of `bytes` at `align` (a power of two, at least kAlign), its header before it.
void* Fresh(size_t bytes, size_t align, size_t sizeClass) {
  auto* start = static_cast<char*>(std::calloc(1, sizeof(Header) + align - 1 + bytes));
  if (!start) return nullptr;
  const uintptr_t first = reinterpret_cast<uintptr_t>(start + sizeof(Header));
  char* block = start + (((first + align - 1) & ~(uintptr_t{align} - 1)) - reinterpret_cast<uintptr_t>(start));
  *reinterpret_cast<Header*>(block - sizeof(Header)) = Header{sizeClass, start};
  return block;
}

void* Allocate(size_t size, int alignment) {
  const size_t align = std::max(kAlign, static_cast<size_t>(std::max(alignment, 1)));
  if (align == kAlign && size <= kClasses * kStep) {
    const size_t sizeClass = std::max<size_t>(1, (size + kStep - 1) / kStep);
    FreeBlock* kept = nullptr;
    {
      std::lock_guard lock(gLock);
      if ((kept = gFree[sizeClass])) gFree[sizeClass] = kept->next;
    }
    if (kept) return std::memset(kept, 0, size);
    return Fresh(sizeClass * kStep, kAlign, sizeClass);
  }
  // Larger blocks, or aligned further: the C library's, given back when freed.
  return Fresh(size, align, 0);
}

void Free(void* block) {
  if (!block) return;
  const Header header = *reinterpret_cast<const Header*>(static_cast<char*>(block) - sizeof(Header));
  if (header.sizeClass == 0) {
    std::free(header.start);
    return;
  }
  auto* freed = static_cast<FreeBlock*>(block);
  std::lock_guard lock(gLock);
  freed->next = gFree[header.sizeClass];
  gFree[header.sizeClass] = freed;
}

}  // namespace

KeptBlocks::KeptBlocks() {
  static std::once_flag installed;
  std::call_once(installed, [] { btAlignedAllocSetCustomAligned(Allocate, Free); });
}

}  // namespace platform::physics_detail
