// The drag observer: finger slots, routing to the object or the NC events, hit tests by
// rectangle and by ray, and the emulated mouse.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/physics/ColliderShapes.h"
#include "touch/TouchTestWorld.h"

namespace {

using Lines = std::vector<std::string>;
using touchtest::TouchWorld;

// The Box spans -1 to 1 on both axes, so all of finger 0's points lie on it. The lift comes at the
// point of the last move, so it adds no move of its own before the end.
TEST_F(TouchWorld, AFingerOnAnObjectRaisesItsEventsInOrderAndOneOnNothingRaisesTheObserversOwn) {
  game::ObserverCollider* box = Receiver("Box", {0, 0, 0});
  events.WatchAll(*box, "");
  events.WatchNC(*observer);
  Down(0, 0.2f, 0.1f);
  // The two moves raise different events: the first one begin, the second one moving.
  Move(0, 0.5f, 0.1f);
  Move(0, 0.8f, 0.3f);
  Up(0, 0.8f, 0.3f);
  EXPECT_EQ(events.lines, (Lines{"down:0", "begin:0", "moving:0", "end:0", "up:0"}));
  // A slot can still be read after its finger has lifted. Running is off, but the start and last
  // world points stay, which lets a late reader tell where the touch went.
  const game::ObserverTouch& slot = observer->Touches[0];
  EXPECT_FALSE(slot.Running);
  EXPECT_EQ(slot.CurrentState, game::FingerState::Ended);
  EXPECT_NEAR(slot.StartPos.x, 0.2f, 1e-3);
  EXPECT_NEAR(slot.LastPos.y, 0.3f, 1e-3);

  events.lines.clear();
  // Slot 0 is free again by now, and its collider must read as empty afterwards. With no move in
  // between, the observer raises neither a begin nor an end.
  Down(1, 4, 6);  // nothing there
  Up(1, 4, 6);
  EXPECT_EQ(events.lines, (Lines{"NCdown:1", "NCup:1"}));
  EXPECT_FALSE(observer->Touches[0].TouchCollider);
}

TEST_F(TouchWorld, TheFirstReportedMoveBeginsTheMoveAndACancelStillEndsTheTouch) {
  game::ObserverCollider* box = Receiver("Box", {0, 0, 0});
  events.WatchAll(*box, "");
  Down(0, 0, 0);
  Touch(0, platform::TouchPhase::Moved, 0, 0);  // no change of place: the input reports no move
  EXPECT_EQ(events.lines, (Lines{"down:0"}));
  Move(0, 0.01f, 0);  // one pixel
  // The cancel comes where the finger already is, so the end event here answers the begin raised
  // by the one-pixel move before it.
  Cancel(0, 0.01f, 0);
  EXPECT_EQ(events.lines, (Lines{"down:0", "begin:0", "end:0", "up:0"}));
}

TEST_F(TouchWorld, EightSlotsHoldEightFingersAndANinthIsIgnoredForItsWholeLife) {
  events.WatchNC(*observer);
  // All nine fingers are injected before a single step, so they land in the same frame. The Down
  // helper would run a frame for each. Their x runs from -4 to 4, which is pixel 140 to 940, on
  // the screen.
  for (int f = 0; f < 9; ++f) input->InjectTouch(f, platform::TouchPhase::Began, Pixel(-4 + f, 5));
  game->Step(1);
  EXPECT_EQ(observer->GetFirstTouch(), 0);
  int running = 0;
  // The walk over running touches ends at a negative index, since 0 is a valid slot.
  for (int i = observer->GetFirstTouch(); i >= 0; i = observer->GetNextTouch(i)) ++running;
  EXPECT_EQ(running, 8);
  platform::LogCapture log;
  observer->DebugLog();
  EXPECT_TRUE(log.Has("Touches: 8; MultiTouches: 0"));
  // All eight slots are still taken here, so finger 8 must stay unknown through its move and its
  // lift as well.
  Move(8, 0, 5);
  Up(8, 0, 5);
  EXPECT_EQ(std::count(events.lines.begin(), events.lines.end(), "NCdown:8"), 0);
  EXPECT_EQ(std::count(events.lines.begin(), events.lines.end(), "NCup:8"), 0);
  // A slot that comes free takes the next finger.
  Up(3, -1, 5);
  // Slots are numbered apart from fingers: finger 9 ends up in slot 3, the one finger 3 has just
  // left.
  Down(9, 2, 5);
  EXPECT_EQ(observer->Touches[3].FingerId, 9);
  EXPECT_TRUE(observer->Touches[3].Running);
}

TEST_F(TouchWorld, ASecondFingerOnAHeldObjectGoesToNothingUnlessTheFirstAllowsManyTouches) {
  game::ObserverCollider* box = Receiver("Box", {0, 0, 0});
  events.WatchAll(*box, "");
  events.WatchNC(*observer);
  // Both points, x -0.5 and 0.5, lie inside the Box, so the second finger is turned away because
  // the object is held and not because it missed.
  Down(0, -0.5f, 0);
  Down(1, 0.5f, 0);
  EXPECT_EQ(events.lines, (Lines{"down:0", "NCdown:1"}));
  Up(1, 0.5f, 0);
  Up(0, -0.5f, 0);

  // The flag belongs to the touch, not to the object. The handler sets it while finger 0's down is
  // being raised, which is before finger 1 lands and looks for its object.
  box->TouchDown +=
      game::Delegate<game::ObserverTouch&>::Of(+[](game::ObserverTouch& t) { t.AllowManyTouches = true; });
  events.lines.clear();
  Down(0, -0.5f, 0);
  Down(1, 0.5f, 0);
  EXPECT_EQ(events.lines, (Lines{"down:0", "down:1"}));
}

TEST_F(TouchWorld, OverlappingRectanglesGoToTheSmallerZAndHiddenOrOffMaskObjectsAreNeverHit) {
  game::ObserverCollider* back = Receiver("Back", {0, 0, 2});
  game::ObserverCollider* front = Receiver("Front", {0, 0, 1});
  // HitTest takes a pixel and overwrites it with the world point, so p has to be set again before
  // each call. Pixel (540, 960) is the world origin.
  platform::Vec3 p(540, 960, 0);
  EXPECT_EQ(observer->HitTest(p), front);
  EXPECT_NEAR(p.x, 0, 1e-4);  // left as the world point
  front->SetEnabled(false);
  p = {540, 960, 0};
  EXPECT_EQ(observer->HitTest(p), back);
  // Front is still disabled, so moving Back to layer 3 under a mask of layer 0 leaves nothing to
  // hit.
  back->object().SetLayer(3);
  observer->LayerMask = platform::LayerMask::Of({0});
  p = {540, 960, 0};
  EXPECT_EQ(observer->HitTest(p), nullptr);
  EXPECT_EQ(observer->ObserverClients().size(), 2u);  // disabled ones stay registered
}

// A physics-only receiver: a box collider with an empty rectangle.
game::ObserverCollider* Solid(platform::World& world, const char* name, platform::Vec3 at) {
  // With an empty rectangle the point test can never succeed, so a hit on this object has to come
  // from the ray.
  platform::SceneObject* o = world.CreateObject(name);
  o->transform().SetPosition(at);
  o->AddComponent<platform::BoxCollider>();
  auto* c = o->AddComponent<game::ObserverCollider>();
  world.Step(1);
  return c;
}

// The camera stands at z -10 and looks along +z, so the ray meets Near at z 1 before Far at z 4,
// and still Far is the answer.
TEST_F(TouchWorld, TheRayFindsTheFarthestReceiverAndANearerRectangleWinsOverIt) {
  observer->UsePhysics = true;
  game::ObserverCollider* near = Solid(*game, "Near", {0, 0, 1});
  game::ObserverCollider* far = Solid(*game, "Far", {0, 0, 4});
  platform::Vec3 p(540, 960, 0);
  EXPECT_EQ(observer->HitTest(p), far);
  EXPECT_TRUE(observer->PhysicsHit());
  EXPECT_EQ(observer->LastHit().collider, far->object().GetComponent<platform::Collider>());
  far->SetEnabled(false);
  p = {540, 960, 0};
  EXPECT_EQ(observer->HitTest(p), near);

  // Arbitration: the physics hit (near's face at z 0.5) against a rectangle behind or level.
  struct Case {
    float rectZ;
    bool physicsWins;
  };
  game::ObserverCollider* rect = Receiver("Rect", {0, 0, 2});
  // Far is disabled by now, so the ray gives Near. A rectangle at z 2 lies behind the face at 0.5
  // and loses, while one at 0.5 is level and wins the tie. No frame runs after the rectangle is
  // moved, so HitTest has to read its position afresh.
  for (Case k : {Case{2, true}, Case{0.5f, false}}) {
    rect->transform().SetPosition({0, 0, k.rectZ});
    p = {540, 960, 0};
    EXPECT_EQ(observer->HitTest(p), k.physicsWins ? near : rect) << k.rectZ;
  }
  // A finger landing on nothing keeps the last hit that found something.
  Down(0, 4, 6);
  EXPECT_FALSE(observer->Touches[0].TouchCollider);
  EXPECT_FALSE(observer->Touches[0].IsPhysics);
  // The kept hit is Near's, although the rectangle won the last round of the loop above.
  EXPECT_EQ(observer->Touches[0].Hit.collider, near->object().GetComponent<platform::Collider>());
}

TEST_F(TouchWorld, TheEmulatedMouseDrivesItsOwnSlotLikeAFinger) {
  game::ObserverCollider* box = Receiver("Box", {0, 0, 0});
  events.WatchAll(*box, "");
  observer->EmulateMouse = true;
  input->InjectMousePosition(Pixel(0, 0));
  // A mouse that is merely placed over the Box, with no button down, must not count as a touch.
  game->Step(2);
  EXPECT_TRUE(events.lines.empty());
  input->InjectMouseButton(platform::MouseButton::Right, true, Pixel(0, 0));
  game->Step(1);
  // The right button reads as 1. The value -1 means that no button is held, as the check after the
  // release shows.
  EXPECT_EQ(observer->MouseButton(), 1);
  input->InjectMousePosition(Pixel(0.5f, 0));
  game->Step(1);
  input->InjectMouseButton(platform::MouseButton::Right, false, Pixel(0.5f, 0));
  game->Step(1);
  EXPECT_EQ(events.lines, (Lines{"down:0", "begin:0", "end:0", "up:0"}));
  const game::ObserverTouch& mouse = observer->Touches[static_cast<size_t>(game::DragObserver::MouseTouchIndex)];
  EXPECT_EQ(mouse.SystemTouchId, -1);
  EXPECT_EQ(observer->MouseButton(), -1);
}

}  // namespace
