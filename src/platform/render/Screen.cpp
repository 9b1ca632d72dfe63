/*
 * Keeps one shared record of the drawable surface, which the setters change and the getters read,
 * with a counter that tells layouts when to recompute.
 */
#include "platform/render/Screen.h"

namespace platform {
namespace {
struct ScreenState {
  int width = 540;
  int height = 960;
  float dpi = 160;
  Rect safe{0, 0, 540, 960};
  bool customSafe = false;
  uint64_t version = 1;
};
ScreenState& State() {
  static ScreenState s;
  return s;
}
}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
float Screen::Dpi() { return State().dpi; }
Rect Screen::SafeArea() {
  auto& s = State();
  return s.customSafe ? s.safe : Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}
uint64_t Screen::Version() { return State().version; }
void Screen::Set(int width, int height, float dpi) {
  auto& s = State();
  // Must run before the fields are overwritten; setting the same size again, or only a new dpi,
  // leaves the version alone.
  if (s.width != width || s.height != height) ++s.version;
  s.width = width;
  s.height = height;
  s.dpi = dpi;
}
void Screen::SetSafeArea(Rect area) {
  ++State().version;
  State().safe = area;
  // With a zero or negative side, SafeArea() ignores the stored rectangle and follows the current
  // size.
  State().customSafe = area.width > 0 && area.height > 0;
}

}  // namespace platform
