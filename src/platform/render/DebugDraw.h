// Debug lines over the scene: the physics layer hands its collider boxes here when asked to
// show them. Lines added before a frame's render are drawn in it, then dropped.
#pragma once

#include <array>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

struct DebugLine {
  Vec3 a, b;
  Color color;
};

class DebugDraw {
 public:
  // Whether colliders should be shown; the physics layer reads it and calls DrawWireBoxes.
  static bool DrawColliders();
  static void SetDrawColliders(bool on);
  static void Line(Vec3 a, Vec3 b, Color color = {0.2f, 1, 0.3f, 1});
  static const std::vector<DebugLine>& Lines();
  static void Clear();
};

// Boxes by their eight world-space corners, corner i at +x when bit 0 of i is set, +y for
// bit 1, +z for bit 2 (the order of Bounds::Corners); each of the twelve edges becomes a line.
void DrawWireBoxes(const std::vector<std::array<Vec3, 8>>& boxes, Color color = {0.2f, 1, 0.3f, 1});

}  // namespace platform
