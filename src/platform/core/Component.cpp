/*
 * Carries a component's enabled flag through to its hooks and the world's passes, and forwards
 * routines and delayed calls to the world with the component as owner. SetEnabled wakes the
 * component if needed, then SetLive files it with the world before OnEnable or OnDisable runs.
 * Calls by name look up the object's runtime type in the Registry.
 */
#include "platform/core/Component.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace platform {

const std::string& Component::TypeName() const {
  static const std::string unknown = "Component";
  const TypeInfo* info = Registry::Get().FindComponent(typeid(*this));
  return info ? info->name : unknown;
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Only the flag is recorded while the object is inactive or being built, or once the component
  // is destroyed; no hook runs.
  if (destroyed_ || object_->underConstruction_ || !object_->ActiveInHierarchy()) return;
  if (on) {
    if (!awoken_) Wake();
    // Awake may itself have called SetEnabled, so both flags are read again: a component switched
    // off there gets no OnEnable, and one already live gets no second one.
    if (enabled_ && !liveEnabled_) {
      SetLive(true);
      OnEnable();
    }
  } else if (liveEnabled_) {
    SetLive(false);
    OnDisable();
  }
}

void Component::Wake() {
  // Set first, so that SetEnabled called from Awake does not wake the component again.
  awoken_ = true;
  Awake();
}

// Before its start call a live component waits for it; after it, it is in the passes.
void Component::SetLive(bool live) {
  liveEnabled_ = live;
  if (started_) {
    world().SetInPasses(this, live);
  } else {
    world().SetAwaitingStart(this, live);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) { return world().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle routine) { world().StopRoutine(routine); }
void Component::StopAllRoutines() { world().StopRoutinesOf(*this); }

bool Component::CallMethod(const std::string& method) {
  const TypeInfo* info = Registry::Get().FindComponent(typeid(*this));
  if (!info) return false;
  auto it = info->methods.find(method);
  if (it == info->methods.end()) return false;
  it->second(*this);
  return true;
}

RoutineHandle Component::CallLater(const std::string& operation, float seconds) {
  std::function<void(Component&)> call;
  if (const TypeInfo* info = Registry::Get().FindComponent(typeid(*this))) {
    if (auto it = info->methods.find(operation); it != info->methods.end()) call = it->second;
  }
  if (!call) {
    log::Error(Str("CallLater on '", object().name, "': ", TypeName(), " has no operation named '", operation,
                   "' that takes no value"));
    return {};
  }
  return world().StartDelayedCall(
      *this, [this, call] { call(*this); }, seconds);
}

RoutineHandle Component::CallLater(std::function<void()> call, float seconds) {
  return world().StartDelayedCall(*this, std::move(call), seconds);
}

void Component::CancelCallsLater() { world().CancelDelayedCalls(*this); }

}  // namespace platform
