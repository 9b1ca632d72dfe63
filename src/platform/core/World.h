// The World runs one game: it owns every scene object, calls the components in the order of
// the frame, resumes routines, keeps time, loads scenes and hosts the platform services.
// Tests make a fresh World each; the most recently made live World is World::Current().
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Service.h"
#include "platform/core/Time.h"
#include "platform/core/TypeSlot.h"

namespace platform {

struct Template;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static bool HasCurrent();

  // --- the frame ---------------------------------------------------------------------------
  // Runs one frame of `realDelta` seconds (ignored in fixed-frame mode).
  void Frame(double realDelta = 0);
  // Runs `count` frames in fixed-frame mode of `delta` seconds each.
  void Step(int count = 1, float delta = 0.02f);
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  float DeltaTime() const { return time_.deltaTime; }
  float TimeScale() const { return time_.timeScale; }
  void SetTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
  Random& random() { return random_; }
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  // Why the application is interrupted: it went to the background, or its window lost focus.
  enum class PauseReason { Background = 1, FocusLost = 2 };
  // The application is paused while any reason holds. Components and services hear once when
  // the first reason begins and once when the last one ends, whatever order the system reports
  // them in (a phone sends focus loss and background together).
  void SetApplicationPaused(bool paused, PauseReason reason = PauseReason::Background);
  bool ApplicationPaused() const { return pauseReasons_ != 0; }

  // --- objects -----------------------------------------------------------------------------
  SceneObject* CreateObject(const std::string& name, Transform* parent = nullptr);
  // Destroyed at the end of the frame; inactive for every lookup and call from now on.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  // Whether something was destroyed this frame and is still waiting to be taken apart.
  bool DestroysPending() const { return !pendingDestroy_.empty() || !pendingComponentDestroy_.empty(); }
  // Marks the object's root to survive scene loads.
  void KeepAcrossLoads(SceneObject* object);
  // Moves the whole world by `offset`: every root object (its tree with it), whatever each
  // component keeps in world space (OnOriginShifted) and the physics with them, so nothing moves
  // against anything else. A run that flies far keeps its numbers near the origin with it, where
  // floats are fine-grained. Allocates nothing.
  void ShiftOrigin(Vec3 offset);
  // Copies of templates and of live objects; references inside the copied tree point into the copy.
  SceneObject* Instantiate(const Template& source, Transform* parent = nullptr);
  SceneObject* Instantiate(SceneObject& original, Transform* parent = nullptr);
  // A copy of a template standing at a world position and rotation from its creation calls on,
  // so whatever starts when it is created (a burst of particles) starts there.
  SceneObject* Instantiate(const Template& source, Vec3 position, Quat rotation);

  // First active object with this name, or with this path of names ("ButtonSound/Image").
  SceneObject* Find(std::string_view nameOrPath) const;
  // Every object of the loaded scenes, in creation order (including inactive ones).
  std::vector<SceneObject*> AllObjects() const;
  std::vector<SceneObject*> RootObjects() const;

  // The first component of this type on an active object, or nullptr.
  template <typename T>
  T* FindFirstActive() const {
    for (const auto& [c, t] : OfType<T>()) {
      if (!c->destroyed_ && c->object().ActiveInHierarchy()) return static_cast<T*>(t);
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindAllActive() const {
    std::vector<T*> out;
    FindAllActive(out);
    return out;
  }
  // The same into `out` (emptied first), for callers that ask every frame.
  template <typename T>
  void FindAllActive(std::vector<T*>& out) const {
    out.clear();
    for (const auto& [c, t] : OfType<T>()) {
      if (!c->destroyed_ && c->object().ActiveInHierarchy()) out.push_back(static_cast<T*>(t));
    }
  }
  // Anywhere in the loaded scenes, inactive objects included.
  template <typename T>
  std::vector<T*> FindAll() const {
    std::vector<T*> out;
    FindAll(out);
    return out;
  }
  // The same into `out` (emptied first), for callers that ask again and again.
  template <typename T>
  void FindAll(std::vector<T*>& out) const {
    out.clear();
    for (const auto& [c, t] : OfType<T>()) {
      if (!c->destroyed_) out.push_back(static_cast<T*>(t));
    }
  }

  // Changes whenever a component joins or leaves, for callers that keep lists of what they found.
  uint64_t ComponentsVersion() const { return componentsVersion_; }

  // --- scenes, services ---------------------------------------------------------------------
  SceneManager& scenes() { return scenes_; }
  const SceneManager& scenes() const { return scenes_; }

  template <typename T>
  T* AddService(std::unique_ptr<T> service) {
    T* raw = service.get();
    services_.push_back(std::move(service));
    serviceIndex_[std::type_index(typeid(T))] = raw;
    const size_t slot = TypeSlot<T>();
    if (slot >= serviceSlots_.size()) serviceSlots_.resize(slot + 1);
    serviceSlots_[slot] = {&typeid(T), raw};
    return raw;
  }
  // The service added as a T, else the first that is a T. Only reads: safe beside other readers.
  template <typename T>
  T* GetService() const {
    const size_t slot = TypeSlot<T>();
    if (slot < serviceSlots_.size() && serviceSlots_[slot].type == &typeid(T))
      return static_cast<T*>(serviceSlots_[slot].service);
    auto it = serviceIndex_.find(std::type_index(typeid(T)));
    if (it != serviceIndex_.end()) return static_cast<T*>(it->second);
    for (auto& s : services_) {
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Service>>& Services() const { return services_; }

  // Runs every active component's GUI call (the renderer does this at its GUI point).
  void RunGuiCalls();

  // --- routines (used by Component) --------------------------------------------------------
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineHandle routine);
  void StopRoutinesOf(const Component& owner);
  bool IsRoutineRunning(RoutineHandle routine) const;
  // A routine of `owner` that waits `seconds` of scaled time, then calls `call`.
  RoutineHandle StartDelayedCall(Component& owner, std::function<void()> call, float seconds);
  void CancelDelayedCalls(const Component& owner);
  size_t RunningRoutineCount() const;
  // The frame a wait begun now belongs to (between frames, the one that just ended): a wait
  // never ends in the frame it began.
  int64_t WaitFrame() const { return static_cast<int64_t>(time_.frameCount) - (inFrame_ ? 0 : 1); }

 private:
  friend class Component;
  friend class SceneObject;
  friend class SceneManager;
  friend class SceneBuilder;
  friend class SceneBuilderImpl;

  struct RoutineRecord {
    uint32_t id;
    Handle<Component> owner;
    Routine::Handle coroutine;
    bool stop = false;         // asked to stop while it was running
    bool delayedCall = false;  // resumed after the other routines of the frame
  };

  void Register(Component* c) {
    c->order_ = ++registrations_;
    components_.push_back(c);
    ++componentsVersion_;
  }
  // The lists the passes walk, each in the order components joined: every live component (started
  // and enabled on an active object), and for each per-frame hook those of them that have it; a
  // component found to lack a hook leaves that hook's list. Beside them, the components waiting
  // for their start call that are enabled on an active object.
  enum Pass : uint8_t { kEveryLive, kFixedUpdatePass, kUpdatePass, kLateUpdatePass, kGuiPass, kPassCount };
  // The flag a component that lacks the pass's hook carries (none for kEveryLive).
  static uint8_t LacksBit(Pass pass);
  static std::vector<Component*>::iterator PlaceOf(std::vector<Component*>& list, uint64_t order);
  void SetAwaitingStart(Component* c, bool waiting);
  void SetInPasses(Component* c, bool in);
  // Takes `c` out of one pass list, keeping the place of every pass under way in it.
  void LeavePass(Pass pass, Component* c);
  // Takes out of every list the components `gone` picks, keeping the place of every pass under way.
  template <typename Pred>
  void LeavePasses(Pred&& gone);
  // The components that are a T (each with its T pointer), in registration order. Kept per type
  // until the set of components changes, so the finds that run every frame skip the casts.
  using TypedComponents = std::vector<std::pair<Component*, void*>>;
  template <typename T>
  const TypedComponents& OfType() const {
    const size_t slot = TypeSlot<T>();
    if (slot >= typeSlots_.size()) typeSlots_.resize(slot + 1);
    if (!typeSlots_[slot].type) typeSlots_[slot].type = &typeid(T);
    TypeIndexEntry& e = typeSlots_[slot].type == &typeid(T) ? typeSlots_[slot] : typeIndex_[std::type_index(typeid(T))];
    if (e.version != componentsVersion_) {
      e.items.clear();
      for (Component* c : components_) {
        if (!c) continue;
        if (void* t = e.Cast(c, [](Component* of) -> void* { return dynamic_cast<T*>(of); }))
          e.items.emplace_back(c, t);
      }
      e.version = componentsVersion_;
    }
    return e.items;
  }
  // By index: a service made on first use (the preference store, the tween runner) may join while
  // the services are being called.
  template <typename F>
  void ForEachService(F&& call) {
    for (size_t i = 0; i < services_.size(); ++i) call(*services_[i]);
  }
  void RunStarts();
  // The components from `firstOrder` on were built by activating a deferred object: when that
  // happens during the start calls, they start in the same round, as if loaded with the scene.
  void JoinStartRound(uint64_t firstOrder) {
    if (firstOrder <= registrations_) lateStarts_.emplace_back(firstOrder, registrations_);
  }
  // Resumes the routines that are delayed calls, or the others.
  void RunRoutines(bool delayedCalls);
  void ResumeRoutine(size_t index);
  bool IsExecuting(uint32_t id) const;
  void FlushDestroyed();
  void DisposeNow(SceneObject* root);
  void DisposeNow(const std::vector<SceneObject*>& roots);
  // Stops the routines and cancels the delayed calls of all these components in one pass.
  void StopRoutinesOf(const std::unordered_set<const Component*>& owners);
  void StopRoutine(RoutineRecord& routine);
  void DisposeUnkeptObjects();
  // Calls `call` on every live component of the pass's list, in pass order.
  template <typename F>
  void ForEachLive(Pass pass, F&& call);

  Time time_;
  Random random_;
  SceneManager scenes_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> components_;
  uint64_t componentsVersion_ = 0;  // changes whenever components_ does
  uint64_t registrations_ = 0;
  std::vector<Component*> awaitingStart_;                   // by order
  std::array<std::vector<Component*>, kPassCount> passes_;  // each by order
  std::vector<std::pair<uint64_t, uint64_t>> lateStarts_;   // ranges of orders, see JoinStartRound
  // Where each pass under way stands in its list (passes may run inside one another).
  struct PassCursor {
    Pass pass;
    ptrdiff_t at;
  };
  std::vector<PassCursor> passCursors_;
  struct TypeIndexEntry {
    const std::type_info* type = nullptr;  // in typeSlots_
    uint64_t version = ~uint64_t{0};
    TypedComponents items;
    // Where the type lies inside each class of component seen (kNotOne when it does not): the
    // same for every component of the class, so each class is cast once, not each component.
    static constexpr std::ptrdiff_t kNotOne = PTRDIFF_MIN;
    std::vector<std::pair<const std::type_info*, std::ptrdiff_t>> offsets;
    template <typename CastTo>
    void* Cast(Component* c, CastTo cast) {
      const std::type_info* type = &typeid(*c);
      auto known = std::find_if(offsets.begin(), offsets.end(), [type](const auto& o) { return o.first == type; });
      if (known == offsets.end()) {
        void* t = cast(c);
        offsets.emplace_back(type, t ? static_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotOne);
        return t;
      }
      return known->second == kNotOne ? nullptr : reinterpret_cast<char*>(c) + known->second;
    }
  };
  // By TypeSlot; a type whose slot holds another type (see TypeSlot.h) is kept in the map. A
  // deque: the lists handed out stay where they are as slots are added.
  mutable std::deque<TypeIndexEntry> typeSlots_;
  mutable std::unordered_map<std::type_index, TypeIndexEntry> typeIndex_;
  // Handles, not pointers: an object queued here may be disposed by another way first (a scene
  // unload, its parent's destruction).
  std::vector<Handle<SceneObject>> pendingDestroy_;
  std::vector<Handle<Component>> pendingComponentDestroy_;
  std::vector<std::unique_ptr<Service>> services_;
  std::unordered_map<std::type_index, Service*> serviceIndex_;
  struct ServiceSlot {
    const std::type_info* type = nullptr;
    Service* service = nullptr;
  };
  std::vector<ServiceSlot> serviceSlots_;  // by TypeSlot of the type each was added as
  std::vector<RoutineRecord> routines_;
  uint32_t nextRoutineId_ = 1;
  std::vector<uint32_t> executing_;  // routines on the stack, innermost last
  double physicsAccumulator_ = 0;
  bool inFixedStep_ = false;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  int pauseReasons_ = 0;
  bool componentsDirty_ = false;
  World* previousCurrent_ = nullptr;
};

}  // namespace platform
