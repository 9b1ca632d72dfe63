// What a component learns about a touch: the collider it touched (whose object gives tag and
// layer), where and how hard. Also the result of a ray cast.
#pragma once

#include "platform/core/Math.h"
// Whoever gets a contact or a hit looks at its collider, body and object.
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace platform {

struct Contact {
  Collider* other = nullptr;           // the collider touched
  SceneObject* otherObject = nullptr;  // that collider's object
  RigidBody* otherBody = nullptr;      // the body it moves with; nullptr for a static collider
  Collider* collider = nullptr;        // the receiving side's collider (the object's own or a child's)
  Vec3 point{0, 0, 0};
  // Points from the other collider towards this side: the way this side is pushed out.
  Vec3 normal{0, 0, 0};
  // This side's velocity minus the other's, taken before the step that found the touch, so a
  // landing reports the speed it landed with rather than the rest it ended in.
  Vec3 relativeVelocity{0, 0, 0};
  // Distance between the surfaces at the deepest point; negative while they overlap.
  float separation = 0;
};

struct RaycastHit {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = 0;
  Collider* collider = nullptr;
  RigidBody* body = nullptr;  // nullptr for a static collider
};

}  // namespace platform
