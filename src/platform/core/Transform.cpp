/*
 * Keeps each pose relative to its parent and works out world matrices, rotations and versions only
 * when asked, caching them behind valid flags. World setters convert into the parent's space and
 * store local values. Changes end in Touch, which numbers the change and drops the cached values
 * here and below. Reparenting also advances the activity epoch shared by all objects, then lets
 * the owner react to a change of activity.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneObject.h"

namespace platform {

const Mat4& Transform::CachedLocalToWorld() const {
  if (!matrixValid_) {
    // Translation x rotation x scale, written out: the same numbers without two matrix products.
    Mat4 local = glm::mat4_cast(localRotation_);
    // Scaling the columns of the rotation equals multiplying by a scale matrix on its right.
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = Vec4(localPosition_, 1);
    localToWorld_ = parent_ ? parent_->CachedLocalToWorld() * local : local;
    matrixValid_ = true;
  }
  return localToWorld_;
}

Mat4 Transform::LocalToWorld() const { return CachedLocalToWorld(); }

Mat4 Transform::WorldToLocal() const {
  if (!inverseValid_) {
    worldToLocal_ = glm::inverse(CachedLocalToWorld());
    inverseValid_ = true;
  }
  return worldToLocal_;
}

Vec3 Transform::Position() const {
  return parent_ ? Vec3(parent_->CachedLocalToWorld() * Vec4(localPosition_, 1)) : localPosition_;
}

void Transform::SetPosition(Vec3 p) {
  localPosition_ = parent_ ? Vec3(parent_->WorldToLocal() * Vec4(p, 1)) : p;
  Touch();
}

Quat Transform::Rotation() const {
  if (!parent_) return localRotation_;
  if (!rotationValid_) {
    rotation_ = parent_->Rotation() * localRotation_;
    rotationValid_ = true;
  }
  return rotation_;
}

void Transform::SetRotation(Quat q) {
  q = glm::normalize(q);
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * q) : q;
  Touch();
}

// A position does not depend on the object's own rotation, so the two calls do not disturb each
// other; a pose listener hears both.
void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::LossyScale() const {
  Vec3 s = localScale_;
  for (Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
  return s;
}

void Transform::Translate(Vec3 delta, Space space) {
  // The offset is turned but not scaled: a Self delta of length 1 moves one world unit at any
  // scale.
  SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
  Quat r = FromEuler(eulerDegrees);
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * r);
  } else {
    SetRotation(r * Rotation());
  }
}

void Transform::Rotate(Vec3 axis, float degrees, Space space) {
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * AngleAxis(degrees, axis));
  } else {
    SetRotation(AngleAxis(degrees, axis) * Rotation());
  }
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat r = AngleAxis(degrees, axis);
  SetPosition(point + r * (Position() - point));
  SetRotation(r * Rotation());
}

void Transform::LookAt(Vec3 target, Vec3 up) {
  Vec3 f = target - Position();
  if (glm::length(f) < 1e-6f) return;
  f = glm::normalize(f);
  // With up (0,1,0) and f (0,0,1) this gives r (1,0,0) and then u (0,1,0). When f runs along up
  // the cross product vanishes, so another axis stands in.
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(kForward, f);
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  // Relies on each child being listed in its parent's children_.
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = nullptr;
  SceneObject::ActivityChanged();
  Touch();
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
  // Refusing itself and its own descendants keeps the tree free of cycles, which the walks up and
  // down it need in order to end.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this))) return;
  // Activity and world pose must be read while the old parent is still attached.
  bool wasActive = owner_.ActiveInHierarchy();
  Vec3 p = Position();
  Quat q = Rotation();
  Vec3 s = LossyScale();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  SceneObject::ActivityChanged();
  if (keepWorldPose) {
    SetPosition(p);
    SetRotation(q);
    Vec3 ps = parent_ ? parent_->LossyScale() : Vec3(1);
    // Divides out the new parent's scale per axis: world 6 under a parent of 2 stores 3. An axis
    // where the parent is 0 keeps the world value. The Touch below covers this direct write.
    localScale_ = Vec3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z);
  }
  Touch();
  owner_.OnHierarchyActivityMayHaveChanged(wasActive);
}

Transform* Transform::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// Takes the first match at each level and never backs up: with two children "A", "A/B" fails if
// only the second holds "B". An empty path gives nullptr, and a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->children_) {
      if (c->owner_.name == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

int Transform::SiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// A transform counts as a child of itself here.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

// Every change takes a number from one counter: the newest change along the chain of parents
// names the pose, so a move or a reparent always shows as a new version.
void Transform::Touch() {
  version_ = ++changeCounter_;
  Invalidate();
}

void Transform::Invalidate() {
  // The flags drop before the listener is told, so a Version() read inside the notice already
  // gives the new number and arms the next one.
  versionValid_ = matrixValid_ = inverseValid_ = rotationValid_ = false;
  if (listener_) listener_->PoseChanged(*this, listenerData_);
  for (Transform* child : children_) {
    // A child with nothing cached can be skipped with its whole subtree, because working out a
    // value below also caches it in each ancestor short of the root.
    if (child->versionValid_ || child->matrixValid_ || child->inverseValid_ || child->rotationValid_)
      child->Invalidate();
  }
}

uint64_t Transform::Version() const {
  if (!versionValid_) {
    // With the parent at 5 and this at 7 the result is 7; once the parent moves and takes 9, it is
    // 9.
    chainVersion_ = parent_ ? std::max(version_, parent_->Version()) : version_;
    versionValid_ = true;
  }
  return chainVersion_;
}

}  // namespace platform
