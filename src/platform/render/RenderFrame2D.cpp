/*
 * Splits one growing quad list by its length at the render point, so TakeSceneQuads must run first
 * and the list must not be cleared before TakePresentQuads.
 */
#include "platform/render/RenderFrame2D.h"

namespace platform {

std::vector<Quad2D> Frame2D::TakeSceneQuads(const DrawList2D& list) {
  drawnAtRender_ = list.Quads().size();
  std::vector<Quad2D> out;
  for (const Quad2D& q : list.Sorted()) {
    if (q.layer != Layer2D::Overlay) out.push_back(q);
  }
  return out;
}

std::vector<Quad2D> Frame2D::TakePresentQuads(const DrawList2D& list) {
  DrawList2D late, overlay;
  const auto& quads = list.Quads();
  for (size_t i = 0; i < quads.size(); ++i) {
    if (quads[i].layer == Layer2D::Overlay) {
      overlay.Add(quads[i]);
    } else if (i >= drawnAtRender_) {
      late.Add(quads[i]);
    }
  }
  // Back to zero, so a present without a render before it takes the whole list.
  drawnAtRender_ = 0;
  std::vector<Quad2D> out = late.Sorted();
  for (const Quad2D& q : overlay.Sorted()) out.push_back(q);
  return out;
}

}  // namespace platform
