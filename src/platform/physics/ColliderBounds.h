// The box, aligned with the world's axes, that holds a collider's shape where it stands now:
// for overlap tests of one's own, without the physics world.
#pragma once

#include "platform/render/Bounds.h"

namespace platform {

class Collider;

Bounds WorldBounds(const Collider& collider);

}  // namespace platform
