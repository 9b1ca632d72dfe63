/*
 * Turns each GUI draw call into a quad queued on the current 2D draw list.
 */
#include "platform/render/Gui.h"

namespace platform {

void Gui::DrawTexture(Rect screenRect, ImageRef image, Color color, float depth) {
  Quad2D q;
  q.rect = screenRect;
  q.image = std::move(image);
  q.color = color;
  q.layer = Layer2D::Gui;
  q.depth = depth;
  DrawList2D::Current().Add(q);
}

}  // namespace platform
