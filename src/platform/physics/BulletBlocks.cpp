#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "platform/physics/PhysicsState.h"

namespace platform::physics_detail {

namespace {

// Blocks of up to kClasses * kStep bytes, in steps of kStep, each kept on the free list of its
// size once Bullet lets it go. A header before each block says which list it goes back to (0:
// none, it is the C library's again), and where the C library's allocation starts.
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

char* Carve(char* start, size_t sizeClass, size_t offset) {
  char* block = start + offset;
  *reinterpret_cast<Header*>(block - sizeof(Header)) = Header{sizeClass, start};
  return block;
}

void* Allocate(size_t size, int alignment) {
  const size_t align = std::max(kAlign, static_cast<size_t>(std::max(alignment, 1)));
  if (align == kAlign && size <= kClasses * kStep) {
    const size_t sizeClass = std::max<size_t>(1, (size + kStep - 1) / kStep);
    {
      std::lock_guard lock(gLock);
      if (FreeBlock* kept = gFree[sizeClass]) {
        gFree[sizeClass] = kept->next;
        return kept;
      }
    }
    auto* start = static_cast<char*>(std::aligned_alloc(kAlign, kAlign + sizeClass * kStep));
    return start ? Carve(start, sizeClass, kAlign) : nullptr;
  }
  // Larger blocks, or aligned further: the C library's, given back when freed.
  const size_t whole = (align + size + align - 1) / align * align;
  auto* start = static_cast<char*>(std::aligned_alloc(align, whole));
  return start ? Carve(start, 0, align) : nullptr;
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
