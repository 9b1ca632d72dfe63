// Scene files name the physics components and their fields through these registrations.
#include "platform/physics/PhysicsTypes.h"

#include "platform/core/Registry.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/physics/RigidBody.h"

namespace platform {
namespace {

template <typename T>
TypeBuilder<T> AddCollider(const std::string& name) {
  // The fields live in Collider; naming the type lets them convert to members of T.
  return Registry::Get().AddComponent<T>(name).template Field<bool>("isTrigger", &T::isTrigger).template Field<Vec3>(
      "center", &T::center);
}

}  // namespace

void RegisterPhysicsTypes() {
  Registry& r = Registry::Get();
  r.AddRecord<AxisFlags>("AxisFlags").Field("x", &AxisFlags::x).Field("y", &AxisFlags::y).Field("z", &AxisFlags::z);
  r.AddComponent<RigidBody>("RigidBody")
      .Field("mass", &RigidBody::mass)
      .Field("isKinematic", &RigidBody::isKinematic)
      .Field("useGravity", &RigidBody::useGravity)
      .Field("drag", &RigidBody::drag)
      .Field("angularDrag", &RigidBody::angularDrag)
      .Field("freezeRotation", &RigidBody::freezeRotation);
  AddCollider<BoxCollider>("BoxCollider").Field("size", &BoxCollider::size);
  AddCollider<SphereCollider>("SphereCollider").Field("radius", &SphereCollider::radius);
  AddCollider<CapsuleCollider>("CapsuleCollider")
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
  AddCollider<MeshCollider>("MeshCollider")
      .Field("convex", &MeshCollider::convex)
      .Field("vertices", &MeshCollider::vertices)
      .Field("indices", &MeshCollider::indices);
}

}  // namespace platform
