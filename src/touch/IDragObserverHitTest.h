// What finds the touch-receiving object under a touch. On entry `pos` holds the touch's screen
// point (pixels, z as the input gives it); whatever is left in it is what the touch records as
// its position. The observer is its own default; a client may install another.
#pragma once

#include "platform/core/Math.h"

namespace game {

class ObserverCollider;

class IDragObserverHitTest {
 public:
  virtual ~IDragObserverHitTest() = default;
  virtual ObserverCollider* HitTest(platform::Vec3& pos) = 0;
};

}  // namespace game
