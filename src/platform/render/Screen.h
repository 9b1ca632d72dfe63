// The size of the drawable surface in pixels and the part of it that is safe from notches and
// rounded corners. The window (or, headless, the configured size) keeps it current.
#pragma once

#include "platform/render/Draw2D.h"

namespace platform {

struct Screen {
  static int Width();
  static int Height();
  static float Dpi();
  static Rect SafeArea();
  static void Set(int width, int height, float dpi = 160.0f);
  static void SetSafeArea(Rect area);
};

}  // namespace platform
