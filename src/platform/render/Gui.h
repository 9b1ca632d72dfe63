// Immediate drawing for components' GUI calls: what they draw shows for this frame only.
#pragma once

#include "platform/render/Draw2D.h"

namespace platform {

struct Gui {
  // A textured (or, without an image, solid) quad on the GUI layer; lower depth ends on top.
  static void DrawTexture(Rect screenRect, ImageRef image, Color color = Color{}, float depth = 0);
  static void DrawRect(Rect screenRect, Color color, float depth = 0) {
    DrawTexture(screenRect, nullptr, color, depth);
  }
};

}  // namespace platform
