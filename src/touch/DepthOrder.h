// The order in which the hit test looks at candidates: by world z, nearest the camera's side
// (smaller z) first. A NaN z counts as smaller than every number and equal to another NaN, so
// the order stays strict and the sorts stay well-defined.
#pragma once

#include <cmath>

#include "platform/core/Handle.h"
#include "platform/physics/Contact.h"

namespace game {

class ObserverCollider;

inline bool DepthLess(float a, float b) {
  if (std::isnan(a)) return !std::isnan(b);
  if (std::isnan(b)) return false;
  return a < b;
}

// Orders registered touch-receiving objects by their transform's z; destroyed ones read as NaN.
struct DragObserverClientComparer {
  bool operator()(const platform::Handle<ObserverCollider>& a, const platform::Handle<ObserverCollider>& b) const;
};

// Orders ray hits by the z of their hit points.
struct RaycastHitComparer {
  bool operator()(const platform::RaycastHit& a, const platform::RaycastHit& b) const {
    return DepthLess(a.point.z, b.point.z);
  }
};

}  // namespace game
