// Scene files name the physics components and their fields through these registrations.
#include "platform/physics/PhysicsTypes.h"

#include "platform/core/Registry.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/physics/ContactRelay.h"
#include "platform/physics/RigidBody.h"

namespace platform {
void RegisterPhysicsTypes() {
  QUORVEL_REGISTER(AxisFlags, RigidBody, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, ContactRelay);
}

}  // namespace platform
