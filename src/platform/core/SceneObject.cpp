/*
 * Runs components' wake, enable and disable calls when they are attached or when their object's
 * effective activity flips. A change of the flag reads the old state, sets the flag, moves the
 * shared epoch so cached answers expire, then compares. Only a real flip walks the subtree, own
 * components before children.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Component.h"
#include "platform/core/SceneBuilder.h"
#include "platform/core/World.h"

namespace platform {

SceneObject::SceneObject(World& world, std::string n) : name(std::move(n)), world_(world), transform_(*this) {}

SceneObject::~SceneObject() = default;

const std::string& SceneObject::PendingTemplatePath() const {
  static const std::string none;
  return pendingTemplate_ ? pendingTemplate_->path : none;
}

// Out-of-range layers are clamped to 0..31: -3 becomes 0, 40 becomes 31.
void SceneObject::SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

bool SceneObject::RefreshActivity() const {
  const SceneObject* parent = Parent();
  activeInHierarchy_ = activeSelf_ && !beingDestroyed_ && (!parent || parent->ActiveInHierarchy());
  activityStamp_ = activityEpoch_;
  return activeInHierarchy_;
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

bool SceneObject::IsGone(const Component& c) { return c.destroyed_; }

Component* SceneObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  components_.push_back(std::move(c));
  world_.Register(raw);
  if (!underConstruction_ && ActiveInHierarchy()) {
    raw->Wake();
    // Wake may itself disable or destroy the component, deactivate the object or make it live, so
    // all are checked again.
    if (raw->enabled_ && !raw->destroyed_ && ActiveInHierarchy() && !raw->liveEnabled_) {
      raw->SetLive(true);
      raw->OnEnable();
    }
  }
  return raw;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Must be read before the flag changes, or no flip would be seen.
  bool wasActive = ActiveInHierarchy();
  activeSelf_ = active;
  ActivityChanged();
  OnHierarchyActivityMayHaveChanged(wasActive);
}

void SceneObject::OnHierarchyActivityMayHaveChanged(bool wasActive) {
  bool now = ActiveInHierarchy();
  if (now != wasActive) PropagateActivation(now);
}

void SceneObject::PropagateActivation(bool nowActive) {
  if (underConstruction_) return;
  // Built first, so the loop below also reaches the template's components.
  if (nowActive && pendingTemplate_) SceneBuilder::BuildPendingTemplate(*this);
  // Calls may change the tree or the activity; re-check before every step.
  for (size_t i = 0; i < components_.size(); ++i) {
    // Fetched by index on each pass, as a call that adds components may reallocate the vector.
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (nowActive) {
      if (!ActiveInHierarchy()) return;
      if (!c->awoken_) c->Wake();
      if (c->enabled_ && !c->liveEnabled_ && !c->destroyed_ && ActiveInHierarchy()) {
        c->SetLive(true);
        c->OnEnable();
      }
    } else {
      world_.StopRoutinesOf(*c);
      if (c->liveEnabled_) {
        c->SetLive(false);
        c->OnDisable();
      }
    }
  }
  // A copy, since the calls may reparent children during the walk.
  std::vector<Transform*> children = transform_.Children();
  for (Transform* t : children) {
    SceneObject& child = t->Object();
    // A child switched off itself was inactive before and stays so.
    if (!child.activeSelf_ || child.beingDestroyed_) continue;
    if (nowActive != ActiveInHierarchy()) return;
    child.PropagateActivation(nowActive);
  }
}

}  // namespace platform
