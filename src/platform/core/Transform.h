// Where an object is: its pose relative to its parent, and the parent-child tree itself.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class SceneObject;
class Transform;

enum class Space { Self, World };

// Hears that a transform's world pose may have changed: it moved, was reparented, or an ancestor
// did. A change is told at once when the transform itself changes, and for an ancestor's change
// when the pose had been read (Version()) since the last notice: a listener that reads the pose
// after each notice hears of every change.
class PoseListener {
 public:
  virtual void PoseChanged(Transform& t, void* data) = 0;

 protected:
  ~PoseListener() = default;
};

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Object() const { return owner_; }

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Touch();
  }
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    Touch();
  }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    Touch();
  }
  Vec3 LocalEulerAngles() const { return ToEuler(localRotation_); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(FromEuler(degrees)); }

  Vec3 Position() const;
  void SetPosition(Vec3 p);
  Quat Rotation() const;
  void SetRotation(Quat q);
  Vec3 EulerAngles() const { return ToEuler(Rotation()); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(FromEuler(degrees)); }
  // The scale along the object's own axes as seen in the world, ignoring shear.
  Vec3 LossyScale() const;
  void SetPositionAndRotation(Vec3 p, Quat q);

  Vec3 Forward() const { return Rotation() * kForward; }
  Vec3 Right() const { return Rotation() * kRight; }
  Vec3 Up() const { return Rotation() * kUp; }

  // Moves by `delta`, measured along the object's own axes (Self) or the world's.
  void Translate(Vec3 delta, Space space = Space::Self);
  // Turns by Euler angles, about the object's own axes (Self) or the world's.
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void Rotate(Vec3 axis, float degrees, Space space = Space::Self);
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  void LookAt(Vec3 target, Vec3 up = kUp);

  Mat4 LocalToWorld() const;
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(Vec3 p) const { return Vec3(CachedLocalToWorld() * Vec4(p, 1)); }
  Vec3 InverseTransformPoint(Vec3 p) const { return Vec3(WorldToLocal() * Vec4(p, 1)); }
  Vec3 TransformDirection(Vec3 d) const { return Rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(Rotation()) * d; }

  Transform* Parent() const { return parent_; }
  Transform& Root();
  // Reparents; with keepWorldPose the object stays where it is in the world.
  void SetParent(Transform* parent, bool keepWorldPose = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  // nullptr when the index is out of range.
  Transform* Child(int index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  // A direct child by name, or a path of names below this object such as "ButtonSound/Image".
  // Inactive children are found too.
  Transform* Find(std::string_view path) const;
  int SiblingIndex() const;
  bool IsChildOf(const Transform& ancestor) const;

  // Bumped whenever this pose or an ancestor's may have changed by code; lets the physics layer
  // tell a pose it wrote itself from one moved by a component.
  uint64_t Version() const;

  // One listener per transform, with a pointer of the listener's own that comes back with each
  // notice; nullptr ends the notices.
  void SetPoseListener(PoseListener* listener, void* data = nullptr) {
    listener_ = listener;
    listenerData_ = listener ? data : nullptr;
  }
  PoseListener* GetPoseListener() const { return listener_; }
  void* PoseListenerData() const { return listenerData_; }

 private:
  friend class SceneObject;
  friend class World;
  void Touch();
  // Forgets the world pose worked out here and below.
  void Invalidate();
  void DetachFromParent();
  const Mat4& CachedLocalToWorld() const;

  SceneObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  PoseListener* listener_ = nullptr;
  void* listenerData_ = nullptr;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  uint64_t version_ = 0;  // of the last change of this pose itself
  inline static uint64_t changeCounter_ = 0;
  // Worked out when first asked for after a change here or above. Whatever is forgotten at a
  // transform is forgotten below it too, so forgetting stops where it was forgotten before.
  mutable uint64_t chainVersion_ = 0;
  mutable bool versionValid_ = false;
  mutable Mat4 localToWorld_{1};
  mutable Mat4 worldToLocal_{1};
  mutable Quat rotation_{1, 0, 0, 0};
  mutable bool matrixValid_ = false;
  mutable bool inverseValid_ = false;
  mutable bool rotationValid_ = false;
};

}  // namespace platform
