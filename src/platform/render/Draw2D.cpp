/*
 * Holds the process-wide quad list and sorts a copy of it for drawing, with a stable sort so that
 * equal quads keep the order added.
 */
#include "platform/render/Draw2D.h"

#include <algorithm>

namespace platform {

DrawList2D& DrawList2D::Current() {
  static DrawList2D list;
  return list;
}

std::vector<Quad2D> DrawList2D::Sorted() const {
  std::vector<Quad2D> out = quads_;
  std::stable_sort(out.begin(), out.end(), [](const Quad2D& a, const Quad2D& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    return a.depth > b.depth;
  });
  return out;
}

}  // namespace platform
