// The 2D drawing list of a frame: the user-interface canvas, the immediate GUI and overlays
// (ads) add textured quads in window pixels; the renderer draws them after the 3D scene, by
// layer, then by depth (higher depth drawn first, so lower depth ends on top), then by order added.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Image.h"

namespace platform {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // window pixels, origin top left
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

enum class Layer2D { Canvas = 0, Gui = 1, Overlay = 2 };

struct Quad2D {
  Rect rect;
  Color color;          // multiplies the image; the colour itself when there is no image
  ImageRef image;       // may be empty: a solid quad
  Vec4 uv{0, 0, 1, 1};  // u0, v0, u1, v1 of the image
  Layer2D layer = Layer2D::Canvas;
  float depth = 0;
};

class DrawList2D {
 public:
  static DrawList2D& Current();  // one list per process; cleared by the renderer after drawing
  void Add(const Quad2D& q) { quads_.push_back(q); }
  const std::vector<Quad2D>& Quads() const { return quads_; }
  // Quads sorted as they must be drawn.
  std::vector<Quad2D> Sorted() const;
  void Clear() { quads_.clear(); }

 private:
  std::vector<Quad2D> quads_;
};

}  // namespace platform
