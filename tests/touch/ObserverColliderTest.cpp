// The touch-receiving component: its box and rectangle, focus, registration and measuring.
#include <gtest/gtest.h>

#include "platform/render/MeshRenderer.h"
#include "touch/TouchTestWorld.h"

namespace {

using platform::Vec3;
using touchtest::TouchWorld;

// Offset and size are both multiplied by the object's scale of 2. The centre is 10 + 1 * 2 = 12,
// and the half sizes are 2 * 2 / 2 = 2 and 4 * 2 / 2 = 4, so the rectangle runs from x 10 to 14
// and from y -4 to 4.
TEST_F(TouchWorld, TheRectangleFollowsPositionOffsetAndOwnScaleWithTheLeftAndBottomEdgesInside) {
  game::ObserverCollider* c = Receiver("Box", {10, 0, 5});
  c->transform().SetLocalScale({2, 2, 1});
  c->ColliderPos = {1, 0, 0};
  c->ColliderSize = {2, 4, 0};
  const platform::Bounds& b = c->RecalculateBounds();
  EXPECT_EQ(b.center, Vec3(12, 0, 5));
  EXPECT_EQ(b.Extents(), Vec3(2, 4, 0));
  struct Case {
    Vec3 p;
    bool inside;
  };
  // The corner (10, -4) is inside and the edges x 14 and y 4 are outside, so two adjoining
  // rectangles never share a point. The z of 99 shows that depth plays no part.
  for (Case k :
       {Case{{10, -4, 99}, true}, Case{{14, 0, 0}, false}, Case{{12, 4, 0}, false}, Case{{13.9f, 3.9f, 0}, true}}) {
    EXPECT_EQ(c->HitTest(k.p), k.inside) << k.p.x << "," << k.p.y;
  }
  EXPECT_FLOAT_EQ(c->RcBounds().left, 10);
  EXPECT_FLOAT_EQ(c->RcBounds().height, 8);
  c->ColliderSize = {0, 0, 0};
  EXPECT_FALSE(c->HitTest(Vec3(12, 0, 0)));  // an empty box holds no point
}

TEST_F(TouchWorld, ADisabledOrHiddenReceiverIsNeverHitButStaysRegistered) {
  game::ObserverCollider* c = Receiver("Box", {0, 0, 0});
  platform::RaycastHit hit;
  c->SetEnabled(false);
  EXPECT_FALSE(c->HitTest(Vec3(0, 0, 0)));
  EXPECT_FALSE(c->HitTest(hit));
  c->SetEnabled(true);
  c->object().SetActive(false);
  EXPECT_FALSE(c->HitTest(Vec3(0, 0, 0)));
  EXPECT_EQ(observer->ObserverClients().size(), 1u);
  // Destroyed, it leaves the list.
  game->Destroy(&c->object());
  // The frame gives the destruction time to take effect before the list is read.
  game->Step(1);
  EXPECT_TRUE(observer->ObserverClients().empty());
}

TEST_F(TouchWorld, FocusAndClicksAreRaisedOnlyWhenAskedAndFocusChangesWithoutListeners) {
  game::ObserverCollider* c = Receiver("Box", {0, 0, 0});
  touchtest::EventLog log;
  log.Watch(c->Click, "click");
  log.Watch(c->FocusOff, "off");
  // A plain tap raises neither click nor focus events. They come from the explicit calls further
  // down.
  Down(0, 0, 0);
  Up(0, 0, 0);
  EXPECT_TRUE(log.lines.empty());
  // The slot's finger has lifted, but its id is still 0, which is where the 0 in the expected
  // lines comes from.
  game::ObserverTouch& t = observer->Touches[0];
  c->OnFocusOn(t);
  EXPECT_TRUE(c->HasFocus());
  // Setting the flag directly changes the focus silently, even though FocusOff has a listener.
  c->SetHasFocus(false);
  EXPECT_TRUE(log.lines.empty());
  c->OnFocusOn(t);
  c->OnFocusOff(t);
  c->OnClick(t);
  EXPECT_FALSE(c->HasFocus());
  EXPECT_EQ(log.lines, (std::vector<std::string>{"off:0", "click:0"}));
}

TEST_F(TouchWorld, MeasuringTakesTheRenderersWorldBoxIntoTheObjectsOwnSpace) {
  game::ObserverCollider* c = Receiver("Box", {3, 1, 0});
  auto* r = c->object().AddComponent<platform::MeshRenderer>();
  r->mesh = platform::Meshes::Shape("box");
  c->transform().SetLocalScale({2, 1, 1});
  c->UpdateCollider();
  EXPECT_NEAR(c->ColliderPos.x, 0, 1e-4);
  EXPECT_NEAR(c->ColliderSize.x, 2, 1e-4);  // the world size, scaled again by the rectangle test
  // The measured width 2 times the scale 2 makes 4, so the rectangle reaches from x 1 to 5 and 4.9
  // is just inside.
  EXPECT_TRUE(c->HitTest(Vec3(4.9f, 1, 0)));
}

}  // namespace
