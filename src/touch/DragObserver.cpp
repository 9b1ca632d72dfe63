/*
 * Turns fingers, or an emulated mouse, into touches held in a fixed set of slots, and finds the
 * object under each one. Every frame runs the hit test for each finger, which also turns its
 * screen position into a world point, then begins, moves or ends the slot with that finger's id.
 * The hit test leaves its physics result in shared members, which a beginning touch reads straight
 * afterwards. Gestures are built on top by tying several slots together, and they keep pointers to
 * those slots.
 */
#include "touch/DragObserver.h"

#include <algorithm>
#include <limits>

#include "platform/app/DeviceInfo.h"
#include "platform/core/Instances.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "touch/ObserverCollider.h"

namespace game {

using platform::Vec3;

float DragObserver::DefaultDoubleClickDuration = 0;
float DragObserver::DefaultLongClickDuration = 0;
float DragObserver::DefaultMinimumDistanceToMove = 0;
int DragObserver::MaxTouchCount = 8;
int DragObserver::MouseTouchIndex = 7;
DragObserver* DragObserver::Instance(platform::World& world) {
  platform::Handle<DragObserver>& instance = platform::TheInstance<DragObserver>(world);
  // The instance is searched for only while the handle is empty, which also covers an observer
  // that was destroyed.
  if (!instance) instance = world.FindFirstActive<DragObserver>();
  if (!instance) {
    platform::log::Error(
        "[DragObserver] Could not locate an DragObserver object. You have to have exactly one DragObserver in the "
        "scene.");
  }
  return instance.Get();
}

void DragObserver::Awake() {
  // At least one slot, because the mouse needs one to point at.
  const int slots = std::max(1, MaxTouchCount);
  Touches.clear();
  MultiTouches.clear();
  // Room for all slots is taken up front. The mouse and the gestures keep pointers to elements,
  // which a growing vector would leave dangling.
  Touches.reserve(static_cast<size_t>(slots));
  MultiTouches.reserve(static_cast<size_t>(slots));
  for (int i = 0; i < slots; ++i) {
    Touches.emplace_back(i, this);
    MultiTouches.emplace_back(i, slots, this);
  }
  HitTestDelegate = this;
  physicsHit_ = false;
  // With 8 slots the mouse takes index 7, the last, while fingers fill from 0 up. With 4 slots the
  // index is clamped to 3.
  mouseTouch_ = &Touches[static_cast<size_t>(std::clamp(MouseTouchIndex, 0, slots - 1))];
  virtualMouseTouch_ = platform::Touch{};
  virtualMouseTouch_.fingerId = 0;
  mouseButton_ = -1;
  // Stays on only where it was asked for and the run is in the editor.
  EmulateMouse = EmulateMouse && platform::DeviceInfo::IsEditor();
}

void DragObserver::OnDestroy() {
  platform::Handle<DragObserver>& instance = platform::TheInstance<DragObserver>(world());
  // Only the registered observer clears the handle; another copy going away leaves it alone.
  if (instance.Get() == this) instance.Reset();
}

void DragObserver::AddClient(ObserverCollider* client) {
  if (!client) return;
  if (std::find(observerClients_.begin(), observerClients_.end(), client) == observerClients_.end()) {
    observerClients_.emplace_back(client);
  }
}

void DragObserver::RemoveClient(ObserverCollider* client) {
  // Destroyed entries go too: their handles read as empty and would never be hit again.
  std::erase_if(observerClients_, [client](const platform::Handle<ObserverCollider>& h) { return !h || h == client; });
}

platform::Camera* DragObserver::ViewCamera() {
  platform::Camera* cam = Cam ? Cam.Get() : platform::Camera::Main(world());
  // Warns once per observer, since this is asked again for every touch in every frame.
  if (!cam && !warnedNoCamera_) {
    warnedNoCamera_ = true;
    platform::log::Warning("[DragObserver] no camera: touches find nothing and stay in screen pixels");
  }
  return cam;
}

// Takes a screen position in `pos` and returns it as a world point, except without a camera, when
// it stays as it was. Physics hits and registered clients are searched separately, and the two
// winners are then compared by depth.
ObserverCollider* DragObserver::DefaultHitTest(Vec3& pos) {
  const platform::LayerMask mask = LayerMask;
  platform::Camera* cam = ViewCamera();
  if (!cam) return nullptr;

  ObserverCollider* physical = nullptr;
  platform::RaycastHit physicalHit;
  if (UsePhysics) {
    if (auto* physics = world().GetService<platform::PhysicsWorld>()) {
      const platform::Ray ray = cam->ScreenPointToRay({pos.x, pos.y});
      physics->RaycastAll(ray.origin, ray.direction, RayDepth, mask, hits_);
      std::sort(hits_.begin(), hits_.end(), RaycastHitComparer{});
      // From the far side back: the hit with the largest z that takes touches wins.
      for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
        // A hit whose object has no observer, or whose observer declines it, is passed over and
        // the search goes on to the next.
        if (!it->collider) continue;
        auto* candidate = it->collider->object().GetComponent<ObserverCollider>();
        if (candidate && candidate->HitTest(*it)) {
          physical = candidate;
          physicalHit = *it;
          break;
        }
      }
    }
  }

  // Must follow the ray cast, which needs the screen position, and come before the clients, which
  // are tested against the world point.
  pos = cam->ScreenToWorldPoint(pos);

  ObserverCollider* client = nullptr;
  if (UseObserverColliders) {
    // Sorted anew on each test because clients may have moved since the last one. The first that
    // accepts the point is the one with the smallest z.
    std::sort(observerClients_.begin(), observerClients_.end(), DragObserverClientComparer{});
    for (const auto& h : observerClients_) {
      ObserverCollider* c = h.Get();
      // Destroyed clients sort to the front as NaN and are skipped here by the null check.
      if (c && mask.Contains(c->object().Layer() & 31) && c->HitTest(pos)) {
        client = c;
        break;
      }
    }
  }

  if (physical) lastHit_ = physicalHit;
  // A physics hit at z 2 beats a client at z 5, as 2 is smaller. At equal depth the client is
  // kept.
  if (physical && client && lastHit_.point.z < client->transform().Position().z) client = nullptr;
  if (client) {
    // Tells the touch that begins next whether its object was found by physics or by its own test.
    physicsHit_ = false;
    return client;
  }
  if (physical) {
    physicsHit_ = true;
    return physical;
  }
  return nullptr;
}

void DragObserver::Update() {
  UpdateTouches();
  // Any real finger on the screen keeps the mouse out for that frame.
  if (platform::Input::Of(world()).TouchCount() == 0 && EmulateMouse) UpdateMouse();
}

void DragObserver::UpdateTouches() {
  const platform::Input& input = platform::Input::Of(world());
  for (int i = 0; i < input.TouchCount(); ++i) {
    const platform::Touch& touch = input.GetTouch(i);
    Vec3 p(touch.position.x, touch.position.y, 0);
    // Run for every phase, not just the first, because moving and ending touches need the world
    // point it writes to `p`.
    ObserverCollider* source = HitTestDelegate ? HitTestDelegate->HitTest(p) : nullptr;
    switch (touch.phase) {
      case platform::TouchPhase::Ended:
      case platform::TouchPhase::Canceled:
        // A finger that never got a slot is not found here, so its end is ignored.
        if (int s = FindObserverTouch(touch.fingerId); s >= 0) Touches[static_cast<size_t>(s)].EndTouch(i, p);
        break;
      case platform::TouchPhase::Moved:
        if (int s = FindObserverTouch(touch.fingerId); s >= 0) Touches[static_cast<size_t>(s)].MoveTouch(i, p);
        break;
      case platform::TouchPhase::Stationary: break;
      case platform::TouchPhase::Began: {
        const int s = FindAvailableTouch();
        if (s < 0) break;  // more fingers than slots: this one is ignored for its whole life
        if (source) {
          const int holder = FindObserverTouch(source);
          // An object already held by a touch that does not share it gets no second one. The new
          // finger still takes a slot, but with no object, so its later moves are tracked.
          if (holder >= 0 && !Touches[static_cast<size_t>(holder)].AllowManyTouches) source = nullptr;
        }
        Touches[static_cast<size_t>(s)].BeginTouch(touch, i, p, source, lastHit_, physicsHit_);
        break;
      }
    }
  }
}

Vec3 DragObserver::MouseWorldPoint() {
  const platform::Vec2 m = platform::Input::Of(world()).MousePosition();
  platform::Camera* cam = ViewCamera();
  return cam ? cam->ScreenToWorldPoint(Vec3(m.x, m.y, 0)) : Vec3(m.x, m.y, 0);
}

void DragObserver::UpdateMouse() {
  const platform::Input& input = platform::Input::Of(world());
  using platform::MouseButton;
  const bool primaryDown = input.GetMouseButtonDown(MouseButton::Left);
  if (primaryDown || input.GetMouseButtonDown(MouseButton::Right)) {
    const platform::Vec2 m = input.MousePosition();
    Vec3 p(m.x, m.y, 0);
    ObserverCollider* source = HitTestDelegate ? HitTestDelegate->HitTest(p) : nullptr;
    mouseButton_ = primaryDown ? 0 : 1;
    // The index -1 stands in for a position in the input's touch list, which the mouse does not
    // have.
    mouseTouch_->BeginTouch(virtualMouseTouch_, -1, p, source, lastHit_, physicsHit_);
  } else if (input.GetMouseButtonUp(MouseButton::Left) || input.GetMouseButtonUp(MouseButton::Right)) {
    mouseTouch_->EndTouch(-1, MouseWorldPoint());
    mouseButton_ = -1;
  } else if (mouseButton_ >= 0) {
    const Vec3 w = MouseWorldPoint();
    const Vec3 d = w - mouseTouch_->LastPos;
    // Compares squared lengths, so the mouse must move about 0.00001 world units before a move is
    // reported.
    if (glm::dot(d, d) >= 9.99999944e-11f) mouseTouch_->MoveTouch(-1, w);
  }
}

// Start with -1 and pass each result back in to walk the running touches; -1 again means the end.
int DragObserver::GetNextTouch(int after) const {
  for (int i = std::max(after + 1, 0); i < static_cast<int>(Touches.size()); ++i) {
    if (Touches[static_cast<size_t>(i)].Running) return i;
  }
  return -1;
}

int DragObserver::GetNextNonMultiTouch(int after) const {
  for (int i = std::max(after + 1, 0); i < static_cast<int>(Touches.size()); ++i) {
    const ObserverTouch& t = Touches[static_cast<size_t>(i)];
    // Touches tied to a gesture are left out, so single-touch handling does not act on them too.
    if (t.Running && !t.MultiTouch) return i;
  }
  return -1;
}

int DragObserver::FindObserverTouch(int fingerId) const {
  for (size_t i = 0; i < Touches.size(); ++i) {
    // Only running slots count, so an id left in a free slot matches nothing.
    if (Touches[i].Running && Touches[i].FingerId == fingerId) return static_cast<int>(i);
  }
  return -1;
}

int DragObserver::FindObserverTouch(const ObserverCollider* collider) const {
  // Without this, a null collider would match a running touch that has no object.
  if (!collider) return -1;
  for (size_t i = 0; i < Touches.size(); ++i) {
    if (Touches[i].Running && Touches[i].TouchCollider.Get() == collider) return static_cast<int>(i);
  }
  return -1;
}

int DragObserver::FindAvailableTouch() const {
  for (size_t i = 0; i < Touches.size(); ++i) {
    if (!Touches[i].Running) return static_cast<int>(i);
  }
  return -1;
}

int DragObserver::FindAvailableMultiTouch() const {
  for (size_t i = 0; i < MultiTouches.size(); ++i) {
    if (!MultiTouches[i].Running) return static_cast<int>(i);
  }
  return -1;
}

// Ties the given touches into a free gesture slot and returns it, or null when none is free. With
// 8 slots, indices {1, 9, 3} give a gesture of two touches, 1 and 3, packed at the front.
ObserverMultiTouch* DragObserver::CreateMultiTouch(std::span<const int> touchIndices) {
  const int slot = FindAvailableMultiTouch();
  if (slot < 0) return nullptr;
  ObserverMultiTouch& gesture = MultiTouches[static_cast<size_t>(slot)];
  gesture.CreateMultiTouch();
  // A gesture holds at most one entry per touch slot; indices outside the slots are passed over.
  int count = 0;
  for (int k : touchIndices) {
    if (k < 0 || k >= static_cast<int>(Touches.size()) || count >= static_cast<int>(gesture.Touches.size())) continue;
    ObserverTouch& t = Touches[static_cast<size_t>(k)];
    t.MultiTouch = true;
    // The touch keeps its gesture's slot number, and the gesture keeps a pointer back to the
    // touch.
    t.MultiTouchId = slot;
    gesture.Touches[static_cast<size_t>(count++)] = &t;
  }
  gesture.TouchCount = count;
  return &gesture;
}

void DragObserver::DebugLog() {
  int touches = 0, gestures = 0;
  for (const ObserverTouch& t : Touches) touches += t.Running;
  for (const ObserverMultiTouch& g : MultiTouches) gestures += g.Running;
  platform::log::Info(platform::Str("Touches: ", touches, "; MultiTouches: ", gestures));
}

bool DragObserverClientComparer::operator()(const platform::Handle<ObserverCollider>& a,
                                            const platform::Handle<ObserverCollider>& b) const {
  // A destroyed entry has no transform to ask, so NaN stands in and gives it a fixed place in the
  // order.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  return DepthLess(a ? a->transform().Position().z : nan, b ? b->transform().Position().z : nan);
}

void DragObserver::Describe(platform::TypeBuilder<DragObserver>& t) {
  QUORVEL_FIELDS(t, LayerMask, Cam, EmulateMouse, UsePhysics, UseObserverColliders, RayDepth);
  QUORVEL_OPERATIONS(t, DebugLog);
}

}  // namespace game
