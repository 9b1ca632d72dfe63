// Bullet's blocks, once a physics world has taken them over: each aligned as asked, whole and
// cleared, and a small one Bullet lets go of is the one it gets next of that size, cleared again.
#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "PhysicsTestSupport.h"

namespace physicstest {
namespace {

TEST_F(PhysicsTest, BulletsBlocksAreAlignedAsAskedAndSmallOnesAreKeptForReuse) {
  const struct {
    size_t size;
    int alignment;
  } cases[] = {{0, 16},    {1, 16},      {16, 16}, {17, 16}, {500, 16}, {1024, 16},
               {1025, 16}, {100000, 16}, {8, 4},   {40, 32}, {40, 64},  {3000, 128}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    void* block = btAlignedAlloc(c.size, c.alignment);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % static_cast<uintptr_t>(c.alignment), 0u);
    const auto* bytes = static_cast<const unsigned char*>(block);
    EXPECT_TRUE(std::all_of(bytes, bytes + c.size, [](unsigned char b) { return b == 0; })) << "cleared";
    std::memset(block, 0xab, c.size);
    btAlignedFree(block);
  }
  for (size_t size : {24, 200, 700}) {
    void* first = btAlignedAlloc(size, 16);
    std::memset(first, 0xcd, size);
    btAlignedFree(first);
    void* again = btAlignedAlloc(size, 16);
    EXPECT_EQ(again, first) << size;
    const auto* bytes = static_cast<const unsigned char*>(again);
    EXPECT_TRUE(std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; })) << "cleared again " << size;
    btAlignedFree(again);
  }
  btAlignedFree(nullptr);
}

}  // namespace
}  // namespace physicstest
