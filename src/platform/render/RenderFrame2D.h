// How the frame's 2D list splits between the render and present points: the canvas and any GUI
// quads already listed go with the scene; GUI quads added later (components' GUI calls run
// between the two points) and every overlay go on top at present.
#pragma once

#include <vector>

#include "platform/render/Draw2D.h"

namespace platform {

class Frame2D {
 public:
  // At the render point: what to draw now; remembers how much of the list that was.
  std::vector<Quad2D> TakeSceneQuads(const DrawList2D& list);
  // At the present point: the late GUI quads, then the overlays, each in drawing order.
  std::vector<Quad2D> TakePresentQuads(const DrawList2D& list);

 private:
  size_t drawnAtRender_ = 0;
};

}  // namespace platform
