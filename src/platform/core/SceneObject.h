// A scene object: a name, a tag, a layer, an active flag, a transform and components.
// Objects are owned by their World; everything else holds them through handles.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/KnownCasts.h"
#include "platform/core/Transform.h"

namespace platform {

class Component;
class World;

class SceneObject : public Lived {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject() override;

  std::string name;
  std::string tag;

  int Layer() const { return layer_; }
  void SetLayer(int layer);
  bool CompareTag(std::string_view t) const { return tag == t; }

  bool ActiveSelf() const { return activeSelf_; }
  // Active itself and every ancestor active (and not being destroyed). Kept until any object's
  // activity, destruction or parent changes, so the checks every pass makes are one comparison.
  bool ActiveInHierarchy() const { return activityStamp_ == activityEpoch_ ? activeInHierarchy_ : RefreshActivity(); }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return world_; }
  SceneObject* Parent() const { return transform_.Parent() ? &transform_.Parent()->Object() : nullptr; }

  // Adds a component; when the object is active its creation and enabling calls run at once.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> c);

  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_) {
      if (auto* t = As<T>(c.get()); t && !IsGone(*c)) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    AppendComponents(out);
    return out;
  }
  // The component as a T, or nullptr. A type nothing derives from is told by its exact type,
  // which is far cheaper than a cast through the hierarchy; for others, each class of component
  // is cast once (KnownCasts.h).
  // (`C` is always Component; as a parameter it leaves the exact-type test to the point of use,
  // where Component is complete.)
  template <typename T, typename C = Component>
  static T* As(C* c) {
    if constexpr (std::is_final_v<T>) {
      return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
      return KnownCasts<T, C>::Of(c, [](C* of) { return dynamic_cast<T*>(of); });
    }
  }
  // The first component that is a T and passes `pick`, without gathering them into a list.
  template <typename T, typename Pick>
  T* FirstComponent(Pick&& pick) const {
    for (auto& c : components_) {
      if (auto* t = As<T>(c.get()); t && !IsGone(*c) && pick(*t)) return t;
    }
    return nullptr;
  }
  // This object first, then its children depth first. Inactive objects only when asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) {
    T* found = nullptr;
    Walk(includeInactive, [&](SceneObject& o) {
      if (!found) found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  // The same into `out` (emptied first), for callers that ask every frame: once it has grown to
  // fit, nothing is allocated.
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
    out.clear();
    Walk(includeInactive, [&](SceneObject& o) {
      o.AppendComponents(out);
      return true;
    });
  }
  template <typename T>
  T* GetComponentInParent() {
    for (SceneObject* o = this; o; o = o->Parent()) {
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Depth-first over this object and its descendants; `visit` returns false to stop.
  template <typename F>
  bool Walk(bool includeInactive, F&& visit) {
    if (!includeInactive && !ActiveInHierarchy()) return true;
    if (!visit(*this)) return false;
    for (size_t i = 0; i < transform_.Children().size(); ++i) {
      if (!transform_.Children()[i]->Object().Walk(includeInactive, visit)) return false;
    }
    return true;
  }

  // An object made from a "deferred" template node (see SceneBuilder.h) holds only its own name,
  // tag, layer, activity and pose until it first becomes active in the hierarchy; then its
  // template is built into it, once.
  bool TemplatePending() const { return pendingTemplate_ != nullptr; }
  const std::string& PendingTemplatePath() const;

  bool IsBeingDestroyed() const { return beingDestroyed_; }
  // Bumped by every change that may change some object's activity or its place in the tree
  // (activation, destruction, reparenting): what was worked out from the tree holds until then.
  static uint64_t TreeEpoch() { return activityEpoch_; }
  bool KeptAcrossLoads() const { return keptAcrossLoads_; }
  int SceneId() const { return sceneId_; }

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  friend class SceneBuilderImpl;
  friend class SceneBuilder;

  Component* Attach(std::unique_ptr<Component> c);
  static bool IsGone(const Component& c);
  template <typename T>
  void AppendComponents(std::vector<T*>& out) const {
    for (auto& c : components_) {
      if (auto* t = As<T>(c.get()); t && !IsGone(*c)) out.push_back(t);
    }
  }
  // Called after any change that may change some object's activity in the hierarchy.
  static void ActivityChanged() { ++activityEpoch_; }
  bool RefreshActivity() const;
  // Runs enabling or disabling calls after the effective activity of this subtree changed.
  void OnHierarchyActivityMayHaveChanged(bool wasActive);
  void PropagateActivation(bool nowActive);

  struct PendingTemplate {
    std::string path;  // the template, under the asset root
    std::string file;  // the file whose node named it, for errors
  };

  World& world_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool beingDestroyed_ = false;
  bool keptAcrossLoads_ = false;
  // Set while a scene or template is being built: no creation calls until it is complete.
  bool underConstruction_ = false;
  int sceneId_ = 0;
  std::unique_ptr<PendingTemplate> pendingTemplate_;
  inline static uint64_t activityEpoch_ = 1;
  mutable uint64_t activityStamp_ = 0;
  mutable bool activeInHierarchy_ = false;
};

using ObjectHandle = Handle<SceneObject>;

}  // namespace platform

// The templates above need the complete component type.
#include "platform/core/Component.h"
