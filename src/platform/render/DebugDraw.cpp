/*
 * Collects debug lines in one process-wide list, made on first use, until Clear empties it.
 */
#include "platform/render/DebugDraw.h"

namespace platform {
namespace {
struct DebugState {
  bool drawColliders = false;
  std::vector<DebugLine> lines;
};
DebugState& State() {
  static DebugState s;
  return s;
}
}  // namespace

bool DebugDraw::DrawColliders() { return State().drawColliders; }
void DebugDraw::SetDrawColliders(bool on) { State().drawColliders = on; }
void DebugDraw::Line(Vec3 a, Vec3 b, Color color) { State().lines.push_back({a, b, color}); }
const std::vector<DebugLine>& DebugDraw::Lines() { return State().lines; }
void DebugDraw::Clear() { State().lines.clear(); }

void DrawWireBoxes(const std::vector<std::array<Vec3, 8>>& boxes, Color color) {
  for (const auto& c : boxes) {
    for (size_t i = 0; i < 8; ++i) {
      for (size_t bit : {1u, 2u, 4u}) {
        // Joins corners that differ in one bit, starting from the one where it is clear, so an
        // edge is added once: corner 0 gives 0-1, 0-2 and 0-4, corner 7 none.
        if (!(i & bit)) DebugDraw::Line(c[i], c[i | bit], color);
      }
    }
  }
}

}  // namespace platform
