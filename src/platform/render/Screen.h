// The size of the drawable surface in pixels and the part of it that is safe from notches and
// rounded corners. The window (or, headless, the configured size) keeps it current.
#pragma once

#include <cstdint>

#include "platform/render/Draw2D.h"

namespace platform {

struct Screen {
  static int Width();
  static int Height();
  static float Dpi();
  static Rect SafeArea();
  static void Set(int width, int height, float dpi = 160.0f);
  // An empty rectangle makes the whole window safe again (as it is until this is called).
  static void SetSafeArea(Rect area);
  // Goes up whenever the size or the safe area changes, so layouts know to work themselves out.
  static uint64_t Version();
};

}  // namespace platform
