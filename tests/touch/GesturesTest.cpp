// Gesture slots: formed from the begin hook or by hand, told of every begin, move and end of
// their touches, released by the client.
#include <gtest/gtest.h>

#include <array>

#include "touch/TouchTestWorld.h"

namespace {

using touchtest::TouchWorld;

// What a gesture's delegate heard: (slot of the touch, Start, state of the touch).
struct Heard {
  int touch;
  bool start;
  game::FingerState state;
  bool operator==(const Heard&) const = default;
};

struct GestureClient {
  game::DragObserver* observer;
  std::vector<Heard> heard;
  game::ObserverMultiTouch* gesture = nullptr;
  bool endOnRelease = false;
  // The hook: the first two running touches form a gesture.
  void OnBegin() {
    int first = observer->GetFirstNonMultiTouch();
    int second = first >= 0 ? observer->GetNextNonMultiTouch(first) : -1;
    if (second < 0) return;
    std::array<int, 2> both{first, second};
    gesture = observer->CreateMultiTouch(both);
    if (gesture) gesture->TouchDelegate += game::Bound<&GestureClient::OnGesture>(this);
  }
  void OnGesture(game::ObserverMultiTouch& g) {
    heard.push_back({g.ModifiedTouchIdx, g.Start, g.ModifiedTouch().CurrentState});
    if (endOnRelease && g.ModifiedTouch().CurrentState == game::FingerState::Ended) observer->EndMultiTouch(g);
  }
};

TEST_F(TouchWorld, AGestureFormedByTheHookHearsEveryBeginMoveAndEndOfItsTouches) {
  GestureClient client{observer};
  observer->DispatchDelegate += game::Bound<&GestureClient::OnBegin>(&client);
  game::ObserverCollider* box = Receiver("Box", {0, 0, 0}, {6, 6});
  box->TouchDown +=
      game::Delegate<game::ObserverTouch&>::Of(+[](game::ObserverTouch& t) { t.AllowManyTouches = true; });
  events.WatchAll(*box, "");
  Down(0, -1, 0);
  Down(1, 1, 0);
  ASSERT_NE(client.gesture, nullptr);
  EXPECT_EQ(client.gesture->MultiTouchId, 0);
  EXPECT_EQ(client.gesture->TouchCount, 2);
  EXPECT_TRUE(observer->Touches[0].MultiTouch && observer->Touches[1].MultiTouch);
  Move(1, 1.5f, 0);
  Up(0, -1, 0);
  using S = game::FingerState;
  EXPECT_EQ(client.heard,
            (std::vector<Heard>{{1, true, S::FingerDown}, {1, false, S::FingerMove}, {0, false, S::Ended}}));
  // The touch-down of the second finger came before its gesture begin; its events still reach the box.
  EXPECT_EQ(events.lines, (std::vector<std::string>{"down:0", "down:1", "begin:1", "up:0"}));
  // A finished touch does not end the gesture: the client does.
  EXPECT_TRUE(client.gesture->Running);
  observer->EndMultiTouch(*client.gesture);
  EXPECT_FALSE(client.gesture->Running);
  EXPECT_TRUE(client.gesture->TouchDelegate.Empty());
  EXPECT_FALSE(observer->Touches[1].MultiTouch);
}

TEST_F(TouchWorld, HeldBackTouchesRaiseNCBeginsAndMovesButNoEnds) {
  game::ObserverCollider* box = Receiver("Box", {0, 0, 0});
  events.WatchAll(*box, "");
  events.WatchNC(*observer);
  Down(0, 0, 0);
  std::array<int, 1> one{0};
  ASSERT_NE(observer->CreateMultiTouch(one), nullptr);
  observer->Touches[0].SendMessagesWhileMultiTouch = false;
  Move(0, 0.5f, 0);
  Up(0, 0.5f, 0);
  EXPECT_EQ(events.lines, (std::vector<std::string>{"down:0", "NCbegin:0"}));
}

TEST_F(TouchWorld, GestureSlotsRunOutAfterEightAndAFreedSlotIsTakenAgain) {
  std::array<int, 2> pair{0, 1};
  for (int i = 0; i < 8; ++i) ASSERT_NE(observer->CreateMultiTouch(pair), nullptr);
  EXPECT_EQ(observer->CreateMultiTouch(pair), nullptr);
  observer->EndMultiTouch(observer->MultiTouches[3]);
  game::ObserverMultiTouch* again = observer->CreateMultiTouch(std::span<const int>{});
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->MultiTouchId, 3);
  EXPECT_EQ(again->TouchCount, 0);
  // Indices outside the touch slots are passed over rather than written through.
  std::array<int, 3> wild{-1, 0, 99};
  observer->EndMultiTouch(*again);
  again = observer->CreateMultiTouch(wild);
  EXPECT_EQ(again->TouchCount, 1);
}

}  // namespace
