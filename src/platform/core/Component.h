// The base of every component. The engine calls the virtual hooks in the order of the frame:
// creation (Awake), enabling, start, per physics step, per frame, late frame, disabling and
// destruction, plus contacts, triggers, GUI drawing and application pause.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace platform {

class World;
template <typename Owner>
class TypeBuilder;  // how a type describes its fields and operations (Registry.h)
struct Contact;
class Collider;

class Component : public Lived {
 public:
  Component() = default;
  ~Component() override = default;

  SceneObject& object() const { return *object_; }
  Transform& transform() const { return object_->transform(); }
  World& world() const { return object_->world(); }
  // The registered type name, as written in scene files.
  const std::string& TypeName() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool IsActiveAndEnabled() const { return enabled_ && !destroyed_ && object_->ActiveInHierarchy(); }

  // Engine hooks. Defaults do nothing; the per-frame ones also note that the component lacks
  // them, so the frame's passes skip it from then on.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() { lacks_ |= kLacksFixedUpdate; }
  virtual void Update() { lacks_ |= kLacksUpdate; }
  virtual void LateUpdate() { lacks_ |= kLacksLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnContactBegin(const Contact&) {}
  virtual void OnContactEnd(const Contact&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnGui() { lacks_ |= kLacksGui; }
  virtual void OnApplicationPause(bool) {}
  // The world's origin moved: every object was moved by `offset` (World::ShiftOrigin); a
  // component that keeps world positions of its own moves them by as much.
  virtual void OnOriginShifted(Vec3 /*offset*/) {}

  // Routines owned by this component: stopped when its object is deactivated or destroyed,
  // not when the component is only disabled.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle routine);
  void StopAllRoutines();
  // Calls `call`, or a registered no-argument operation of this component by name, after
  // `seconds` of scaled time. A call later is a routine of this component: it ends with the object
  // like any routine. An unknown operation is an error logged now, and nothing is scheduled.
  RoutineHandle CallLater(const std::string& operation, float seconds);
  RoutineHandle CallLater(std::function<void()> call, float seconds);
  // Drops this component's calls that have not run yet; its other routines go on.
  void CancelCallsLater();
  // Calls a registered no-argument operation by name at once; false if there is none.
  bool CallMethod(const std::string& method);

  bool HasStarted() const { return started_; }
  bool IsDestroyed() const { return destroyed_; }

 private:
  friend class SceneObject;
  friend class World;
  friend class SceneBuilderImpl;
  // Marks the component created and runs its creation call.
  void Wake();
  // Records whether the enabling call ran and the disabling call has not since.
  void SetLive(bool live);

  enum : uint8_t { kLacksFixedUpdate = 1, kLacksUpdate = 2, kLacksLateUpdate = 4, kLacksGui = 8 };

  SceneObject* object_ = nullptr;
  uint64_t order_ = 0;  // when it joined its world: the order of every pass
  uint8_t lacks_ = 0;   // the per-frame hooks found to be the defaults
  bool enabled_ = true;
  bool awoken_ = false;
  bool liveEnabled_ = false;  // OnEnable ran and OnDisable has not run since
  bool started_ = false;
  bool destroyed_ = false;
};

template <typename T>
using Ref = Handle<T>;

}  // namespace platform
