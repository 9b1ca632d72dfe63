// The engine's one event kit: a signal calling delegates and kept callables in connection order,
// tolerating changes while it is emitted, dropping listeners whose owner has gone.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "platform/core/Signal.h"

using namespace platform;
using coretest::Recorder;

namespace {

using Calls = std::vector<std::string>;

// Drives Signal<int> with listeners that append to one shared list, so that who was called, in
// what order and often with which value can be compared as strings. Emitted clears the list, emits
// once and returns a copy, so each comparison covers a single emission. The world matters only to
// the test whose listeners belong to components, since their removal follows the destruction of
// objects.
Calls& Heard() {
  static Calls heard;
  return heard;
}
void FreeListener(int v) { Heard().push_back("free " + std::to_string(v)); }

struct Named {
  std::string name;
  void On(int v) { Heard().push_back(name + " " + std::to_string(v)); }
};

class SignalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Heard().clear();
    world.scenes().NewEmptyScene("Test");
  }
  Calls Emitted(Signal<int>& s, int v) {
    Heard().clear();
    s.Emit(v);
    return Heard();
  }
  World world;
};

TEST_F(SignalTest, CallsEveryKindOfListenerInConnectionOrderAndRemovesTheLastOccurrence) {
  Signal<int> s;
  Named a{"a"};
  const std::string kept = "kept with a long enough name to live on the heap";
  s.Connect(Bound<&Named::On>(&a));
  const Signal<int>::Id lambda = s.Connect([kept](int v) { Heard().push_back(kept + " " + std::to_string(v)); });
  s.Connect(Delegate<int>::Of(&FreeListener));
  s.Connect(Bound<&Named::On>(&a));
  EXPECT_EQ(s.Count(), 4);
  EXPECT_EQ(Emitted(s, 1), (Calls{"a 1", kept + " 1", "free 1", "a 1"}));
  s.Disconnect(Bound<&Named::On>(&a));  // the second of the two
  s.Disconnect(lambda);
  // Had the first of the two equal connections gone instead, this would read "free 2", "a 2".
  EXPECT_EQ(Emitted(s, 2), (Calls{"a 2", "free 2"}));
  EXPECT_EQ(s.Connect(Delegate<int>()), 0) << "an empty delegate is not a listener";
  s.DisconnectAll();
  EXPECT_TRUE(s.Empty());
  EXPECT_TRUE(Emitted(s, 3).empty());
}

TEST_F(SignalTest, ListenersMayChangeTheListAndEmitAgainWhileCalled) {
  struct Case {
    const char* what;
    Calls first, second;
  };
  // The row's index picks the action in the listener below. Row 0: z joins during the emission and
  // is first called in the next, so x, y and then y, z. Row 1: y is removed before its turn,
  // leaving x alone. Row 2: the inner emission runs x and y to the end before the outer one
  // reaches y, giving x, x, y, y.
  const Case cases[] = {
      {"a kept listener takes itself out and connects another", {"x", "y"}, {"y", "z"}},
      {"the first takes out the next one", {"x"}, {"x", "z"}},
      {"the first emits again", {"x", "x", "y", "y"}, {"x", "y"}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    Signal<int> s;
    Signal<int>::Id x = 0, y = 0;
    bool acted = false;
    // `x` and `y` are captured by reference because neither id is known until its Connect returns;
    // they are read only once the signal emits.
    x = s.Connect([&, i, label = std::string("x")](int) {
      Heard().push_back(label);
      // Set before acting, because the third case calls this listener again from inside itself and
      // would otherwise emit without end. It also keeps the second emission from connecting
      // another z.
      if (acted) return;
      acted = true;
      if (i == 0) {
        s.Disconnect(x);
        s.Connect([](int) { Heard().push_back("z"); });
      } else if (i == 1) {
        s.Disconnect(y);
        s.Connect([](int) { Heard().push_back("z"); });
      } else {
        s.Emit(0);
      }
      EXPECT_EQ(label, "x") << "a kept listener's own state lives until its call is over";
    });
    y = s.Connect([](int) { Heard().push_back("y"); });
    EXPECT_EQ(Emitted(s, 0), cases[i].first);
    EXPECT_EQ(Emitted(s, 0), cases[i].second);
  }
}

TEST_F(SignalTest, AListenerWhoseOwnerOrTargetIsDestroyedIsNeverCalledAgain) {
  Recorder* owner = world.CreateObject("owner")->AddComponent<Recorder>();
  struct Target : Component {
    void On(int) { Heard().push_back("target"); }
  };
  Target* target = world.CreateObject("target")->AddComponent<Target>();
  Signal<int> s;
  s.Connect(owner, [](int) { Heard().push_back("owned"); });
  // No owner is passed here: the signal has only the delegate's own target to tell that the
  // listener has gone.
  s.Connect(Bound<&Target::On>(target));
  s.Connect([](int) { Heard().push_back("free"); });
  EXPECT_EQ(Emitted(s, 0), (Calls{"owned", "target", "free"}));
  world.Destroy(&owner->object());
  world.Destroy(&target->object());
  // Destruction waits for the end of the frame, so a step has to pass before the count drops.
  world.Step(1);
  EXPECT_EQ(s.Count(), 1);
  EXPECT_EQ(Emitted(s, 0), (Calls{"free"}));
}

TEST_F(SignalTest, AFailingListenerEndsTheEmissionAndLeavesTheSignalReady) {
  Signal<int> s;
  Signal<int>::Id gone = 0;
  bool fail = true;
  s.Connect([&](int) {
    Heard().push_back("a");
    // Runs again in the last emission with an id already removed, which must leave the other
    // listeners alone.
    s.Disconnect(gone);
    if (fail) throw std::runtime_error("listener fault");
  });
  gone = s.Connect([](int) { Heard().push_back("gone"); });
  s.Connect([](int) { Heard().push_back("c"); });
  EXPECT_THROW(s.Emit(0), std::runtime_error);
  fail = false;
  EXPECT_EQ(s.Count(), 2) << "the removal made during the failed emission holds";
  EXPECT_EQ(Emitted(s, 0), (Calls{"a", "c"}));
}

}  // namespace
