/*
 * Drives a game frame by frame and takes apart whatever was destroyed on the way. Frame works out
 * the times, then calls start calls, fixed steps, updates, routines, late updates and drawing in a
 * set order, with the services called between them. The hook passes walk lists sorted by joining
 * order, and shared cursors let components join or leave while a pass is walking. Destroy marks
 * its target and queues it; FlushDestroyed empties the queues at the frame's end, and DisposeNow
 * removes whole trees from every list before freeing them. Routines are coroutines kept in records
 * that stay in place until RunRoutines sweeps out the ended ones.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/Log.h"
#include "platform/core/SceneBuilder.h"
#include "platform/core/Template.h"

namespace platform {
namespace {
World* gCurrent = nullptr;
// Limits the physics one frame can catch up on: with a fixed step of 0.02 s, 20 steps cover 0.4 s.
constexpr int kMaxStepsPerFrame = 20;
// Waits are counted down by repeated subtraction, and rounding may leave a sliver above zero;
// without this tolerance such a wait would last one frame more.
constexpr double kWaitEpsilon = 1e-6;

// Both parameters are taken by value, so the coroutine's frame holds its own copies through the
// wait; references would outlive the caller's arguments.
Routine CallAfter(float seconds, std::function<void()> call) {
  co_await WaitSeconds{seconds};
  call();
}
}  // namespace

// The initialiser reads gCurrent before the body overwrites it, so each World remembers which one
// it took over from.
World::World() : scenes_(*this), previousCurrent_(gCurrent) { gCurrent = this; }

// Objects go first, while the services still exist, so OnDisable and OnDestroy can use them. This
// world is made current meanwhile, so those calls find it through Current() even when a newer
// world is active.
World::~World() {
  World* saved = gCurrent;
  gCurrent = this;
  DisposeNow(RootObjects());
  FlushDestroyed();
  // The records hold bare handles, so clearing the list would leak any coroutine frame not
  // destroyed here.
  for (auto& r : routines_) {
    if (r.coroutine) r.coroutine.destroy();
  }
  routines_.clear();
  // Every service hears OnQuit before the first is freed, so one can still reach another while
  // quitting.
  ForEachService([&](Service& s) { s.OnQuit(*this); });
  services_.clear();
  serviceIndex_.clear();
  serviceSlots_.clear();
  // If this world was the current one, the one before it comes back; otherwise the other world
  // stays current.
  gCurrent = saved == this ? previousCurrent_ : saved;
}

// Dereferences the pointer unchecked: a World must exist, which HasCurrent tells.
World& World::Current() { return *gCurrent; }
bool World::HasCurrent() { return gCurrent != nullptr; }

// ---- the frame ------------------------------------------------------------------------------

uint8_t World::LacksBit(Pass pass) {
  switch (pass) {
    case kFixedUpdatePass: return Component::kLacksFixedUpdate;
    case kUpdatePass: return Component::kLacksUpdate;
    case kLateUpdatePass: return Component::kLacksLateUpdate;
    case kGuiPass: return Component::kLacksGui;
    // With no bit to test, the check in ForEachLive never matches, so no component drops out of
    // the kEveryLive list for lacking a hook.
    default: return 0;
  }
}

// Binary search, which relies on the list being sorted by the unique order_ given in Register. In
// a list of orders 2, 5, 9, order 5 gives index 1 and order 6 gives index 2, where it would be
// inserted. Callers compare the pointer found to tell whether the component is present.
std::vector<Component*>::iterator World::PlaceOf(std::vector<Component*>& list, uint64_t order) {
  return std::lower_bound(list.begin(), list.end(), order,
                          [](const Component* x, uint64_t o) { return x->order_ < o; });
}

// A component that joins while a pass is under way is called in it when it comes later in the
// order; one that leaves is not called any more. One found to lack the pass's hook leaves its list.
template <typename F>
void World::ForEachLive(Pass pass, F&& call) {
  // The cursor is reached by index, since a pass begun inside a call pushes its own cursor and may
  // move the vector's storage.
  const size_t slot = passCursors_.size();
  passCursors_.push_back({pass, 0});
  // Popping in a destructor removes the cursor even if a call throws.
  struct Pop {
    std::vector<PassCursor>& cursors;
    ~Pop() { cursors.pop_back(); }
  } pop{passCursors_};
  const std::vector<Component*>& list = passes_[pass];
  const uint8_t lacks = LacksBit(pass);
  // The size and the cursor are read anew each turn, because the call may insert into or erase
  // from this very list.
  for (; passCursors_[slot].at < static_cast<ptrdiff_t>(list.size()); ++passCursors_[slot].at) {
    Component* c = list[static_cast<size_t>(passCursors_[slot].at)];
    if (!(c->lacks_ & lacks)) {
      // A component skipped here keeps its place in the list.
      if (c->destroyed_ || !c->enabled_ || !c->object_->ActiveInHierarchy()) continue;
      call(c);
      // The flag is read again because it may have been set during the call.
      if (!(c->lacks_ & lacks)) continue;
    }
    LeavePass(pass, c);
  }
}

// Does nothing when the component is already in the wanted state, so repeated calls leave no
// duplicates.
void World::SetAwaitingStart(Component* c, bool waiting) {
  auto at = PlaceOf(awaitingStart_, c->order_);
  const bool present = at != awaitingStart_.end() && *at == c;
  if (waiting && !present) {
    awaitingStart_.insert(at, c);
  } else if (!waiting && present) {
    awaitingStart_.erase(at);
  }
}

void World::SetInPasses(Component* c, bool in) {
  for (uint8_t p = 0; p < kPassCount; ++p) {
    const Pass pass = static_cast<Pass>(p);
    if (!in) {
      LeavePass(pass, c);
      continue;
    }
    // A hook already found missing is not tried again when the component is enabled anew.
    if (c->lacks_ & LacksBit(pass)) continue;
    std::vector<Component*>& list = passes_[pass];
    auto at = PlaceOf(list, c->order_);
    if (at != list.end() && *at == c) continue;
    const ptrdiff_t index = at - list.begin();
    list.insert(at, c);
    for (PassCursor& cursor : passCursors_) {
      // With the cursor at 2, an insertion at 2 pushes the running component to 3, so the cursor
      // follows and the component is not called twice. An insertion at 3 leaves the cursor alone
      // and is reached later in the pass.
      if (cursor.pass == pass && index <= cursor.at) ++cursor.at;
    }
  }
}

// A pass stands on the component it is calling: it moves back by the number taken out at or
// before that place, so it goes on with the next one still there.
void World::LeavePass(Pass pass, Component* c) {
  std::vector<Component*>& list = passes_[pass];
  auto at = PlaceOf(list, c->order_);
  if (at == list.end() || *at != c) return;
  const ptrdiff_t index = at - list.begin();
  list.erase(at);
  for (PassCursor& cursor : passCursors_) {
    // The cursor may become -1 when the first entry leaves during its own call; the loop's
    // increment then brings it to 0, the new first entry. This is why it is signed.
    if (cursor.pass == pass && index <= cursor.at) --cursor.at;
  }
}

// Compacts each list in one sweep, where LeavePass would shift the tail for every component. The
// predicate is asked again for each list, so its answer must not change during the sweep.
template <typename Pred>
void World::LeavePasses(Pred&& gone) {
  std::erase_if(awaitingStart_, gone);
  for (uint8_t p = 0; p < kPassCount; ++p) {
    std::vector<Component*>& list = passes_[p];
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      bool leaves = gone(list[i]);
      if (!leaves) list[kept++] = list[i];
      for (PassCursor& cursor : passCursors_) {
        // Puts the cursor on the last entry kept so far. In A B C D with the cursor on C, if B and
        // C leave, only A is kept at that point, so the cursor becomes 0 and the pass goes on with
        // D at 1. The new place is never past i, so later turns do not move it again.
        if (cursor.pass == p && cursor.at == static_cast<ptrdiff_t>(i)) cursor.at = static_cast<ptrdiff_t>(kept) - 1;
      }
    }
    list.resize(kept);
  }
}

void World::Step(int count, float delta) {
  // A positive fixedFrameDelta overrides the delta given to Frame; the earlier value is put back
  // so a fixed-frame mode already set survives the call.
  float saved = time_.fixedFrameDelta;
  time_.fixedFrameDelta = delta;
  for (int i = 0; i < count; ++i) Frame(delta);
  time_.fixedFrameDelta = saved;
}

void World::Frame(double realDelta) {
  gCurrent = this;
  inFrame_ = true;
  double real = time_.fixedFrameDelta > 0 ? time_.fixedFrameDelta : realDelta;
  if (real < 0) real = 0;
  time_.unscaledDeltaTime = static_cast<float>(real);
  time_.unscaledTime += real;
  // The cap applies before the scale, and to scaled time alone: with a real delta of 0.5, a cap of
  // 0.1 and a scale of 2, deltaTime is 0.2 while unscaledDeltaTime stays 0.5.
  float scaled = static_cast<float>(std::min(real, static_cast<double>(time_.maxDeltaTime))) * time_.timeScale;
  time_.deltaTime = scaled;
  time_.time += scaled;

  ForEachService([&](Service& s) { s.BeginFrame(*this); });
  ForEachService([&](Service& s) { s.DeliverNotifications(*this); });
  // Comes before the start calls, so components that join here start in this same frame.
  scenes_.ApplyPending();
  RunStarts();

  if (time_.timeScale > 0) {
    // Time short of a full step is carried over: with a step of 0.02, a frame of 0.05 runs two
    // steps and leaves 0.01. The small slack in the loop's test keeps rounding from putting off a
    // step that is due.
    physicsAccumulator_ += scaled;
    int steps = 0;
    const double step = time_.fixedDeltaTime;
    while (physicsAccumulator_ + 1e-7 >= step && steps < kMaxStepsPerFrame) {
      inFixedStep_ = true;
      // Inside a fixed step DeltaTime() gives the step's length; the frame's own value is restored
      // after the loop.
      time_.deltaTime = time_.fixedDeltaTime;
      ForEachLive(kFixedUpdatePass, [](Component* c) { c->FixedUpdate(); });
      ForEachService([&](Service& s) { s.PhysicsStep(*this, time_.fixedDeltaTime); });
      inFixedStep_ = false;
      physicsAccumulator_ -= step;
      ++steps;
    }
    // Past the cap the game slows down rather than spiralling.
    if (steps == kMaxStepsPerFrame) physicsAccumulator_ = 0;
    time_.deltaTime = scaled;
  }

  ForEachLive(kUpdatePass, [](Component* c) { c->Update(); });
  ForEachService([&](Service& s) { s.Update(*this); });
  // Ordinary routines run first and delayed calls second, both after every Update and before
  // LateUpdate, which therefore sees their results.
  RunRoutines(false);
  RunRoutines(true);
  ForEachLive(kLateUpdatePass, [](Component* c) { c->LateUpdate(); });

  ForEachService([&](Service& s) { s.Render(*this); });
  RunGuiCalls();
  ForEachService([&](Service& s) { s.Present(*this); });

  FlushDestroyed();
  ForEachService([&](Service& s) { s.EndFrame(*this); });
  // The count rises before inFrame_ falls, which WaitFrame relies on: during frame 7 it gives 7,
  // and after it 8 - 1 = 7, so a wait begun between the frames can end in frame 8.
  ++time_.frameCount;
  inFrame_ = false;
}

// In the order components joined, those that joined before this call began; one that a start
// call wakes is started here when it comes later in that order, as a pass would reach it.
// Components that join during the round start in the next frame's, unless a deferred object's
// activation built them (see JoinStartRound).
void World::RunStarts() {
  const uint64_t last = registrations_;
  lateStarts_.clear();
  uint64_t reached = 0;
  for (;;) {
    // The place is searched anew by order each turn, since a start call may change the list.
    // Anything at or below `reached` is behind, so a component passed over is not tried twice in a
    // round.
    auto at = std::upper_bound(awaitingStart_.begin(), awaitingStart_.end(), reached,
                               [](uint64_t order, const Component* x) { return order < x->order_; });
    if (at == awaitingStart_.end()) break;
    Component* c = *at;
    reached = c->order_;
    // Suppose `last` is 10, a start call registers 11 and 12 the ordinary way and an activation
    // builds 13 to 15. Then 11 and 12 are passed over and keep waiting, 13 to 15 start now, and 16
    // ends the round.
    if (reached > last) {
      if (lateStarts_.empty() || reached > lateStarts_.back().second) break;
      if (std::none_of(lateStarts_.begin(), lateStarts_.end(),
                       [&](const auto& r) { return r.first <= reached && reached <= r.second; })) {
        continue;
      }
    }
    if (!c->IsActiveAndEnabled()) continue;
    // Taken off the list and marked before the call, so Start runs once and the component is
    // already in the passes if Start disables it.
    awaitingStart_.erase(at);
    c->started_ = true;
    if (c->liveEnabled_) SetInPasses(c, true);
    c->Start();
  }
}

void World::RunGuiCalls() {
  ForEachLive(kGuiPass, [](Component* c) { c->OnGui(); });
}

void World::SetApplicationPaused(bool paused, PauseReason reason) {
  // The reasons are bits. Losing focus gives 2 and is announced; going to the background gives 3,
  // regaining focus gives 1, both silent; returning gives 0 and is announced.
  const bool was = ApplicationPaused();
  if (paused)
    pauseReasons_ |= static_cast<int>(reason);
  else
    pauseReasons_ &= ~static_cast<int>(reason);
  if (ApplicationPaused() == was) return;
  ForEachLive(kEveryLive, [paused](Component* c) { c->OnApplicationPause(paused); });
  ForEachService([&](Service& s) { s.OnApplicationPause(*this, paused); });
}

// ---- objects --------------------------------------------------------------------------------

SceneObject* World::CreateObject(const std::string& name, Transform* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, name));
  SceneObject* o = objects_.back().get();
  // A child belongs to its parent's scene, even when another scene is active.
  o->sceneId_ = parent ? parent->Object().sceneId_ : scenes_.ActiveSceneId();
  if (parent) o->transform().SetParent(parent, false);
  return o;
}

// Only the object itself is marked and queued; its children are gathered when DisposeNow walks the
// tree. Null and repeated calls are ignored.
void World::Destroy(SceneObject* object) {
  if (!object || object->beingDestroyed_) return;
  object->beingDestroyed_ = true;
  SceneObject::ActivityChanged();
  pendingDestroy_.push_back(object);
}

// The flag takes the component out of passes and finds at once, while OnDisable and OnDestroy wait
// for FlushDestroyed.
void World::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  component->destroyed_ = true;
  pendingComponentDestroy_.push_back(component);
}

void World::KeepAcrossLoads(SceneObject* object) {
  if (!object) return;
  // The mark goes on the root because DisposeUnkeptObjects looks at roots alone.
  object->transform().Root().Object().keptAcrossLoads_ = true;
}

SceneObject* World::Instantiate(const Template& source, Transform* parent) {
  return SceneBuilder::BuildCopy(*this, source, parent);
}

SceneObject* World::Instantiate(const Template& source, Vec3 position, Quat rotation) {
  // Works on a copy, so the template keeps its own placement. Without a parent, the position and
  // rotation written here are world values.
  Json placed = source.root;
  placed["position"] = {position.x, position.y, position.z};
  placed["rotation"] = {rotation.x, rotation.y, rotation.z, rotation.w};
  return SceneBuilder::BuildObject(*this, placed, source.path, nullptr);
}

SceneObject* World::Instantiate(SceneObject& original, Transform* parent) {
  std::vector<Handle<SceneObject>> externals;
  Json node = SceneBuilder::Describe(original, externals);
  return SceneBuilder::BuildObject(*this, node, "copy of '" + original.name + "'", parent, externals);
}

SceneObject* World::Find(std::string_view nameOrPath) const {
  size_t slash = nameOrPath.find('/');
  // For "ButtonSound/Image" this is "ButtonSound"; without a slash it is the whole text. If a
  // matching object has no active child at the rest of the path, the search goes on with the next
  // object of that name.
  std::string_view first = nameOrPath.substr(0, slash);
  for (auto& o : objects_) {
    if (o->name != first || !o->ActiveInHierarchy()) continue;
    if (slash == std::string_view::npos) return o.get();
    Transform* t = o->transform().Find(nameOrPath.substr(slash + 1));
    if (t && t->Object().ActiveInHierarchy()) return &t->Object();
  }
  return nullptr;
}

void World::ShiftOrigin(Vec3 offset) {
  for (auto& o : objects_) {
    // Children follow their parent, so moving them as well would shift them twice.
    if (!o->Parent()) o->transform().SetPosition(o->transform().Position() + offset);
  }
  // Components hear of the shift after every object has moved, so they can read final positions
  // from one another. Inactive ones are told too.
  for (auto& o : objects_) {
    for (auto& c : o->Components()) {
      if (!c->IsDestroyed()) c->OnOriginShifted(offset);
    }
  }
  ForEachService([&](Service& s) { s.OnOriginShifted(*this, offset); });
}

std::vector<SceneObject*> World::AllObjects() const {
  std::vector<SceneObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_) out.push_back(o.get());
  return out;
}

std::vector<SceneObject*> World::RootObjects() const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_) {
    if (!o->Parent()) out.push_back(o.get());
  }
  return out;
}

void World::FlushDestroyed() {
  // OnDisable and OnDestroy may destroy more things. Those land in the emptied queues and are
  // handled in another turn, so nothing is left waiting at the end.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    std::vector<Handle<SceneObject>> objects = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    std::vector<Handle<Component>> comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    std::vector<SceneObject*> doomed;
    for (auto& h : objects) {
      if (SceneObject* o = h.Get()) doomed.push_back(o);
    }
    // Objects go before single components, so a component whose object was just freed yields a
    // null handle below and does not get its calls twice.
    DisposeNow(doomed);
    for (auto& h : comps) {
      Component* c = h.Get();
      if (!c) continue;
      StopRoutinesOf(*c);
      if (c->liveEnabled_) {
        c->SetLive(false);
        c->OnDisable();
      }
      // A component that was never awoken gets no OnDestroy.
      if (c->awoken_) c->OnDestroy();
      SetInPasses(c, false);
      SetAwaitingStart(c, false);
      // The entry is blanked, not erased, which spares shifting the list; OfType skips nulls. The
      // version change makes the cached type lists rebuild.
      std::replace(components_.begin(), components_.end(), c, static_cast<Component*>(nullptr));
      ++componentsVersion_;
      auto& list = c->object_->components_;
      // Erasing the owning pointer frees the component, so this comes after it has left every
      // other list.
      list.erase(std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }));
    }
  }
  if (componentsDirty_) {
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    componentsDirty_ = false;
    ++componentsVersion_;
  }
}

void World::DisposeNow(SceneObject* root) { DisposeNow(std::vector<SceneObject*>{root}); }

// Every list of the world is walked once for all the trees together, so unloading a scene costs
// in proportion to its size rather than to its size times its number of roots.
void World::DisposeNow(const std::vector<SceneObject*>& roots) {
  std::vector<SceneObject*> tree;
  std::unordered_set<SceneObject*> doomed;
  std::vector<SceneObject*> tops;
  for (SceneObject* root : roots) {
    if (doomed.count(root)) continue;  // inside a tree already taken
    tops.push_back(root);
    root->Walk(true, [&](SceneObject& o) {
      // If a child is listed before its parent, the parent's walk meets it again; the set keeps it
      // from entering the tree twice.
      if (doomed.insert(&o).second) tree.push_back(&o);
      return true;
    });
  }
  if (tree.empty()) return;
  // The whole tree is marked before the first callback, so no callback finds a part of it still
  // active.
  for (SceneObject* o : tree) o->beingDestroyed_ = true;
  SceneObject::ActivityChanged();
  std::unordered_set<const Component*> doomedComponents;
  for (SceneObject* o : tree) {
    for (auto& c : o->components_) doomedComponents.insert(c.get());
  }
  // Routines end before OnDisable and OnDestroy, so none of them resumes on a component already
  // torn down.
  StopRoutinesOf(doomedComponents);
  for (SceneObject* o : tree) {
    // Walked by index with the size read each turn, since OnDisable may add components to the
    // object.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->liveEnabled_) {
        // Out of the passes with all the others below, in one sweep; no pass calls it meanwhile,
        // its object being destroyed.
        c->liveEnabled_ = false;
        c->OnDisable();
      }
    }
  }
  // A second walk, so every OnDisable in all the trees comes before the first OnDestroy.
  for (SceneObject* o : tree) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->awoken_) c->OnDestroy();
      c->destroyed_ = true;
    }
  }
  // A surviving parent must let go of its child before the child is freed.
  for (SceneObject* top : tops) top->transform().DetachFromParent();
  // Components added by the calls above go too.
  for (SceneObject* o : tree) {
    for (auto& c : o->components_) doomedComponents.insert(c.get());
  }
  LeavePasses([&](const Component* c) { return doomedComponents.count(c) > 0; });
  for (Component*& c : components_) {
    if (c && doomedComponents.count(c)) c = nullptr;
  }
  componentsDirty_ = true;
  ++componentsVersion_;
  std::erase_if(pendingComponentDestroy_,
                [&](const Handle<Component>& c) { return !c || doomedComponents.count(c.Get()) > 0; });
  // The objects own their components, so they are freed last, once no list of the world points at
  // either.
  std::erase_if(objects_, [&](auto& p) { return doomed.count(p.get()) > 0; });
}

void World::StopRoutinesOf(const std::unordered_set<const Component*>& owners) {
  for (auto& r : routines_) {
    if (r.coroutine && owners.count(r.owner.Get())) StopRoutine(r);
  }
}

void World::DisposeUnkeptObjects() {
  std::vector<SceneObject*> unkept;
  for (SceneObject* root : RootObjects()) {
    if (!root->keptAcrossLoads_) unkept.push_back(root);
  }
  DisposeNow(unkept);
  // Also clears what the callbacks queued, and what was already waiting, before returning.
  FlushDestroyed();
}

// ---- routines -------------------------------------------------------------------------------

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
  if (owner.destroyed_ || !owner.object().ActiveInHierarchy()) {
    log::Warning(Str("A routine cannot start on the inactive object '", owner.object().name, "'"));
    return {};
  }
  // From here the World owns the coroutine and must destroy it.
  Routine::Handle h = routine.Release();
  if (!h) return {};
  uint32_t id = nextRoutineId_++;
  routines_.push_back({id, Handle<Component>(&owner), h, false});
  // Runs the routine up to its first wait before returning, so a routine without a wait has
  // already finished when the caller gets its handle.
  ResumeRoutine(routines_.size() - 1);
  return {id};
}

// Takes an index because the resumed code may start routines and so move the records in memory;
// the record is looked up again after resume.
void World::ResumeRoutine(size_t index) {
  Routine::Handle h = routines_[index].coroutine;
  executing_.push_back(routines_[index].id);
  h.resume();
  executing_.pop_back();
  RoutineRecord& r = routines_[index];
  if (h.done() || r.stop) {
    h.destroy();
    r.coroutine = {};
  } else {
    // Stamps the new wait with its frame, which RunRoutines compares to keep it from ending in the
    // same one.
    h.promise().wait.frame = WaitFrame();
  }
}

void World::StopRoutine(RoutineHandle routine) {
  for (auto& r : routines_) {
    if (r.id == routine.id && r.coroutine) StopRoutine(r);
  }
}

void World::StopRoutine(RoutineRecord& r) {
  if (IsExecuting(r.id)) {
    r.stop = true;  // it is on the stack right now; ended as soon as it suspends
  } else {
    r.coroutine.destroy();
    // The record stays with an empty handle, so indexes held by callers up the stack remain valid;
    // RunRoutines removes it later.
    r.coroutine = {};
  }
}

void World::StopRoutinesOf(const Component& owner) {
  for (auto& r : routines_) {
    if (r.coroutine && r.owner.Get() == &owner) StopRoutine(r);
  }
}

bool World::IsRoutineRunning(RoutineHandle routine) const {
  for (auto& r : routines_) {
    if (r.id == routine.id) return r.coroutine && !r.stop;
  }
  // An ended routine's record is eventually swept out, so an unknown id counts as not running and
  // whoever waits on it can go on.
  return false;
}

size_t World::RunningRoutineCount() const {
  return static_cast<size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](auto& r) { return r.coroutine && !r.stop; }));
}

bool World::IsExecuting(uint32_t id) const {
  return std::find(executing_.begin(), executing_.end(), id) != executing_.end();
}

void World::RunRoutines(bool delayedCalls) {
  const int64_t frame = static_cast<int64_t>(time_.frameCount);
  // Routines started during the loop are appended and reached by it, but their wait carries this
  // frame's number, so they are passed over until the next.
  for (size_t i = 0; i < routines_.size(); ++i) {
    if (!routines_[i].coroutine || routines_[i].delayedCall != delayedCalls) continue;
    Component* owner = routines_[i].owner.Get();
    if (!owner || owner->destroyed_ || !owner->object().ActiveInHierarchy()) {
      // Deactivating the object ends the routine for good; it does not resume when the object is
      // active again. Disabling the component alone does not end it.
      StopRoutine({routines_[i].id});
      continue;
    }
    RoutineWait& w = routines_[i].coroutine.promise().wait;
    if (w.frame >= frame) continue;
    bool ready = false;
    switch (w.kind) {
      case RoutineWait::Kind::None:
      case RoutineWait::Kind::NextFrame: ready = true; break;
      case RoutineWait::Kind::ScaledSeconds:
        // A wait of 0.05 with frames of 0.02 leaves 0.03, 0.01, then -0.01, so it ends in the
        // third frame after the one it began in.
        w.remaining -= time_.deltaTime;
        ready = w.remaining <= kWaitEpsilon;
        break;
      case RoutineWait::Kind::RealSeconds:
        w.remaining -= time_.unscaledDeltaTime;
        ready = w.remaining <= kWaitEpsilon;
        break;
      // If the other routine ended earlier in this frame, the waiter resumes now; if it ends
      // later, the waiter resumes in the next frame.
      case RoutineWait::Kind::Routine: ready = !IsRoutineRunning({w.other}); break;
    }
    if (ready) ResumeRoutine(i);
  }
  // Ended records are removed once the loop is over, since erasing inside it would shift the
  // indexes in use.
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& r) { return !r.coroutine; }),
                  routines_.end());
}

RoutineHandle World::StartDelayedCall(Component& owner, std::function<void()> call, float seconds) {
  RoutineHandle started = StartRoutine(owner, CallAfter(seconds, std::move(call)));
  if (started) routines_.back().delayedCall = true;  // it waits at once, so it is still the last one
  return started;
}

void World::CancelDelayedCalls(const Component& owner) {
  for (auto& r : routines_) {
    // Ordinary routines of the same owner keep running.
    if (r.coroutine && r.delayedCall && r.owner.Get() == &owner) StopRoutine({r.id});
  }
}

}  // namespace platform
