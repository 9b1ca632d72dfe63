// Glides: a transform travels to a world position, or turns to world Euler angles, over a
// number of seconds of scaled time, and says when it has arrived. Made for camera moves and
// handovers:
//
//   glide::Move(orbit.transform(), main.transform().Position(), 1);
//   glide::Rotate(orbit.transform(), main.transform().EulerAngles(), 1, [this] { HandOver(); });
//
// Positions are not rounded; a rotation takes the shortest way between the two orientations.
// Glides run on the same per-frame pass as tweens (Tween.h) and share its rules: a new glide
// replaces a running move or turn of the same object, and a destroyed object's glide ends
// without its completion call.
#pragma once

#include <functional>

#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

namespace platform {

class Transform;

namespace glide {

// Every glide's ease: gentle at both ends, so a camera neither jerks away nor bumps to a stop.
inline constexpr Ease kEase = Ease::InOutSine;

void Move(Transform& transform, Vec3 worldPosition, float seconds, std::function<void()> onComplete = {});
void Rotate(Transform& transform, Vec3 eulerDegrees, float seconds, std::function<void()> onComplete = {});

}  // namespace glide
}  // namespace platform
