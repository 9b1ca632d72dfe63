// The heart of the touch framework: one per scene. Each frame it reads the platform's touches,
// finds for each new one the touch-receiving object (ObserverCollider) it landed on, keeps every
// finger in a fixed slot (ObserverTouch) until it lifts, and raises touch-down, begin-move,
// moving, end-move and touch-up on that object, or on the observer's own NC events when there is
// none. It also holds the gesture slots (ObserverMultiTouch) and the hook that forms them.
//
// It works in the world of one camera (`Cam`, else the main camera), meant to be orthographic
// and looking along +z: a touch's screen point becomes a world point, receiving objects are
// rectangles in the x-y plane ranked by z. Objects are found by a physics ray from the camera
// (`UsePhysics`), among the registered ObserverColliders (`UseObserverColliders`), or both.
//
// On the desktop the engine's input already turns the primary mouse button into finger 0, so
// the mouse drags like a finger. `EmulateMouse` instead drives slot `MouseTouchIndex` from the
// mouse's own buttons, both of them, while no touches are reported; it is switched off when the
// observer is made (as it would be on a phone) and a client that wants it sets it afterwards,
// with the input's mouse-as-touch off.
//
// The slots are made once; a frame allocates nothing once the hit buffer has grown.
#pragma once

#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/input/InputEvent.h"
#include "platform/physics/Contact.h"
#include "platform/render/Camera.h"
#include "touch/DepthOrder.h"
#include "touch/IDragObserverHitTest.h"
#include "touch/MulticastEvent.h"
#include "touch/ObserverMultiTouch.h"
#include "touch/ObserverTouch.h"

namespace game {

class ObserverCollider;

using ObserverColliderTouchEventHandler = Delegate<ObserverTouch&>;
using TouchEvent = MulticastEvent<ObserverTouch&>;

class DragObserver : public platform::Component, public IDragObserverHitTest {
 public:
  // For clients that tell clicks from drags; the framework itself never reads them.
  static float DefaultDoubleClickDuration;
  static float DefaultLongClickDuration;
  static float DefaultMinimumDistanceToMove;
  // Slots of touches and of gestures, read when an observer is made.
  static int MaxTouchCount;
  static int MouseTouchIndex;

  // The world's observer, the first active one when first asked for; logs an error and gives
  // nullptr when there is none.
  static DragObserver* Instance(platform::World& world);

  platform::LayerMask LayerMask;
  platform::Handle<platform::Camera> Cam;
  bool EmulateMouse = false;
  bool UsePhysics = false;
  bool UseObserverColliders = true;
  float RayDepth = 300;

  IDragObserverHitTest* HitTestDelegate = this;
  MultiTouchDispatchDelegate DispatchDelegate;
  TouchEvent NCTouchUp, NCTouchDown, NCBeginMove, NCMoving, NCEndMove;

  std::vector<ObserverTouch> Touches;
  std::vector<ObserverMultiTouch> MultiTouches;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void OnNCTouchUp(ObserverTouch& t) { NCTouchUp.Raise(t); }
  void OnNCTouchDown(ObserverTouch& t) { NCTouchDown.Raise(t); }
  void OnNCBeginMove(ObserverTouch& t) { NCBeginMove.Raise(t); }
  void OnNCMoving(ObserverTouch& t) { NCMoving.Raise(t); }
  void OnNCEndMove(ObserverTouch& t) { NCEndMove.Raise(t); }

  const std::vector<platform::Handle<ObserverCollider>>& ObserverClients() const { return observerClients_; }
  int MouseButton() const { return mouseButton_; }
  void AddClient(ObserverCollider* client);
  void RemoveClient(ObserverCollider* client);

  ObserverCollider* DefaultHitTest(platform::Vec3& pos);
  ObserverCollider* HitTest(platform::Vec3& pos) override { return DefaultHitTest(pos); }
  const platform::RaycastHit& LastHit() const { return lastHit_; }
  bool PhysicsHit() const { return physicsHit_; }

  int GetFirstTouch() const { return GetNextTouch(-1); }
  int GetNextTouch(int after) const;
  int GetFirstNonMultiTouch() const { return GetNextNonMultiTouch(-1); }
  int GetNextNonMultiTouch(int after) const;

  // Groups these touch slots into the first free gesture slot; nullptr when all are running.
  ObserverMultiTouch* CreateMultiTouch(std::span<const int> touchIndices);
  void EndMultiTouch(ObserverMultiTouch& gesture) { gesture.EndMultiTouch(); }

  // Logs "Touches: N; MultiTouches: M".
  void DebugLog();

  static void Describe(platform::TypeBuilder<DragObserver>& t);

 private:
  int FindObserverTouch(int fingerId) const;
  int FindObserverTouch(const ObserverCollider* collider) const;
  int FindAvailableTouch() const;
  int FindAvailableMultiTouch() const;
  platform::Camera* ViewCamera();
  platform::Vec3 MouseWorldPoint();
  void UpdateTouches();
  void UpdateMouse();

  std::vector<platform::Handle<ObserverCollider>> observerClients_;
  std::vector<platform::RaycastHit> hits_;  // the ray query's buffer, reused every hit test
  platform::RaycastHit lastHit_;
  bool physicsHit_ = false;
  platform::Touch virtualMouseTouch_{};
  int mouseButton_ = -1;  // -1 up; 0 went down with the primary button; 1 with the secondary only
  ObserverTouch* mouseTouch_ = nullptr;
  bool warnedNoCamera_ = false;
};

}  // namespace game
