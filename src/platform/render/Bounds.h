// Axis-aligned boxes and rays in world space: what renderers report for picking and culling.
#pragma once

#include <array>

#include "platform/core/Math.h"

namespace platform {

struct Bounds {
  Vec3 center{0, 0, 0};
  Vec3 size{0, 0, 0};

  Vec3 Extents() const { return size * 0.5f; }
  Vec3 Min() const { return center - size * 0.5f; }
  Vec3 Max() const { return center + size * 0.5f; }
  static Bounds FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, hi - lo}; }
  bool Contains(Vec3 p) const {
    Vec3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
  }
  bool Intersects(const Bounds& o) const {
    Vec3 a = Min(), b = Max(), c = o.Min(), d = o.Max();
    return a.x <= d.x && c.x <= b.x && a.y <= d.y && c.y <= b.y && a.z <= d.z && c.z <= b.z;
  }
  // The eight corners; corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2.
  std::array<Vec3, 8> Corners() const {
    std::array<Vec3, 8> out;
    Vec3 e = Extents();
    for (int i = 0; i < 8; ++i) {
      out[static_cast<size_t>(i)] = center + Vec3((i & 1) ? e.x : -e.x, (i & 2) ? e.y : -e.y, (i & 4) ? e.z : -e.z);
    }
    return out;
  }
  // The box around this one after `m` moved, turned and scaled it.
  Bounds Transformed(const Mat4& m) const {
    Vec3 lo(1e30f), hi(-1e30f);
    for (const Vec3& c : Corners()) {
      Vec3 p = Vec3(m * Vec4(c, 1));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    return FromMinMax(lo, hi);
  }
};

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
