// A set of the 32 layers an object can be on, as physics queries and cameras filter by them.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace platform {

// A bit set of layers; data files write it as a number or as a list of layer names/indices.
struct LayerMask {
  uint32_t bits = 0;
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  static LayerMask Of(std::initializer_list<int> layers) {
    LayerMask m;
    for (int l : layers) m.bits |= 1u << l;
    return m;
  }
  static LayerMask All() { return {0xffffffffu}; }
};

}  // namespace platform
