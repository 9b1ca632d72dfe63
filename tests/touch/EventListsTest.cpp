// The framework's two event lists: the dispatcher (one entry per listener, a cursor that survives
// removal during a call) and the touch events (duplicates allowed, last occurrence removed).
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "touch/EventDispatcher.h"
#include "touch/MulticastEvent.h"

namespace {

using game::EventArgs;
using game::EventDispatcher;

// A listener that records its calls and may act on the dispatcher while it is called.
struct Probe {
  std::string name;
  std::vector<std::string>* calls;
  EventDispatcher* dispatcher = nullptr;
  std::function<void()> during;
  // The starting value 99 is a count no dispatch here hands over, so a listener that was not
  // called cannot pass for one that was.
  size_t argCount = 99;
  bool hadArgs = false;
  void OnEvent(const EventArgs& args) {
    // The call is recorded before the action runs, so the log has it even when the action throws
    // or removes this listener.
    calls->push_back(name);
    hadArgs = args.Present();
    argCount = args.Present() ? args.Size() : 0;
    if (during) {
      // The action leaves the member before it runs, because it may dispatch again and reach this
      // same probe. In the nested test a second run would recurse without end.
      auto act = std::move(during);  // once
      act();
    }
  }
  game::EventListener Listener() { return game::Bound<&Probe::OnEvent>(this); }
};

struct Dispatch : ::testing::Test {
  std::vector<std::string> calls;
  EventDispatcher d;
  Probe a{"A", &calls}, b{"B", &calls}, c{"C", &calls};
  void AttachAll() { d += a.Listener(), d += b.Listener(), d += c.Listener(); }
  std::vector<std::string> Run() {
    // The log is emptied first, so the result holds the calls of this one dispatch.
    calls.clear();
    d.Dispatch();
    return calls;
  }
  using Names = std::vector<std::string>;
};

TEST_F(Dispatch, CallsEveryListenerOnceInAttachOrderAndIgnoresADuplicate) {
  EXPECT_EQ(d.ToString(), "[EventsDispatcher] 0");
  EXPECT_TRUE(Run().empty());
  EXPECT_FALSE(d.Dispatching());
  AttachAll();
  d += a.Listener();
  EXPECT_EQ(d.ToString(), "[EventsDispatcher] 3");
  EXPECT_EQ(Run(), (Names{"A", "B", "C"}));
  // A was attached twice, yet one removal is enough to make it unknown, which shows that the
  // second attach added no entry.
  d -= a.Listener();
  EXPECT_FALSE(d.HasListener(a.Listener()));
  EXPECT_EQ(Run(), (Names{"B", "C"}));
}

TEST_F(Dispatch, RemovalDuringACallNeitherSkipsNorRepeatsAListener) {
  struct Case {
    const char* what;
    char caller;   // the listener that removes
    char removed;  // the one it removes
    std::vector<std::string> calls, after;
  };
  // When A removes itself, the list shrinks from A B C to B C while A is running. A cursor that
  // simply moved on by one would then skip B. Removing A from within B is the same shift for an
  // entry already passed, and there C is the one at risk.
  const std::vector<Case> cases = {
      {"itself", 'A', 'A', {"A", "B", "C"}, {"B", "C"}},
      {"one already called", 'B', 'A', {"A", "B", "C"}, {"B", "C"}},
      {"one still to come", 'A', 'B', {"A", "C"}, {"A", "C"}},
      {"the last, from the first", 'A', 'C', {"A", "B"}, {"A", "B"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    EventDispatcher fresh;
    std::vector<std::string> log;
    Probe p[3] = {{"A", &log}, {"B", &log}, {"C", &log}};
    for (Probe& x : p) fresh += x.Listener();
    Probe& removed = p[k.removed - 'A'];
    // The action runs once, during the first dispatch, so the second one shows the list that the
    // removal left behind.
    p[k.caller - 'A'].during = [&] { fresh -= removed.Listener(); };
    fresh.Dispatch();
    EXPECT_EQ(log, k.calls);
    log.clear();
    fresh.Dispatch();
    EXPECT_EQ(log, k.after);
  }
}

TEST_F(Dispatch, AListenerAttachedDuringADispatchIsCalledFromTheNextOne) {
  d += a.Listener(), d += b.Listener();
  // B is still to come when A attaches C, and even so the first run stops after B.
  a.during = [&] { d += c.Listener(); };
  EXPECT_EQ(Run(), (Names{"A", "B"}));
  EXPECT_EQ(Run(), (Names{"A", "B", "C"}));
}

TEST_F(Dispatch, TheThreeFormsHandOverAListOfValuesOneValueOrNone) {
  d += a.Listener();
  d.Dispatch();
  // A dispatch without arguments differs from one with a list: Present is false, and the probe
  // does not ask for a size.
  EXPECT_FALSE(a.hadArgs);
  d.Dispatch(std::any(42));
  EXPECT_TRUE(a.hadArgs);
  EXPECT_EQ(a.argCount, 1u);
  const std::any two[] = {1, std::string("x")};
  d.Dispatch(std::span<const std::any>(two));
  EXPECT_EQ(a.argCount, 2u);
}

TEST_F(Dispatch, AFailingListenerEndsTheDispatchAndLeavesTheDispatcherReady) {
  AttachAll();
  b.during = [] { throw std::runtime_error("listener fault"); };
  calls.clear();
  // The exception passes through Dispatch to the caller. C is therefore not called in this round,
  // but it stays attached, as the full run below shows.
  EXPECT_THROW(d.Dispatch(), std::runtime_error);
  EXPECT_EQ(calls, (Names{"A", "B"}));
  EXPECT_FALSE(d.Dispatching());
  EXPECT_EQ(Run(), (Names{"A", "B", "C"}));
  // Reading a value as the wrong type is such a failure too.
  EventDispatcher typed;
  struct Reader {
    void Read(const EventArgs& args) { (void)args.Get<int>(0); }
  } reader;
  typed += game::Bound<&Reader::Read>(&reader);
  // The value is there but holds a string, so the cast fails. In the next check there is no value
  // at index 0 at all, which is a different exception.
  EXPECT_THROW(typed.Dispatch(std::any(std::string("not a number"))), std::bad_any_cast);
  EXPECT_THROW(typed.Dispatch(), std::out_of_range);
}

TEST_F(Dispatch, ANestedDispatchWalksTheWholeListAndTheOuterOneCarriesOn) {
  AttachAll();
  // The outer dispatch calls A, whose action runs a full A, B, C. The outer one then goes on with
  // B and C, which gives the six calls in this order.
  a.during = [&] { d.Dispatch(); };
  EXPECT_EQ(Run(), (Names{"A", "A", "B", "C", "B", "C"}));
}

TEST(TouchEventList, KeepsDuplicatesRemovesTheLastOccurrenceAndToleratesRemovalWhileRaised) {
  std::vector<int> calls;
  struct Counter {
    std::vector<int>* calls;
    int id;
    game::MulticastEvent<int>* event = nullptr;
    bool removeSelf = false;
    void On(int v) {
      // Each entry holds both the listener and the value: 21 is listener 2 called with value 1.
      calls->push_back(id * 10 + v);
      if (removeSelf) *event -= game::Bound<&Counter::On>(this);
    }
  };
  game::MulticastEvent<int> e;
  Counter one{&calls, 1}, two{&calls, 2};
  e.Raise(0);
  EXPECT_TRUE(calls.empty());
  e += game::Bound<&Counter::On>(&one);
  e += game::Bound<&Counter::On>(&two);
  e += game::Bound<&Counter::On>(&one);
  e.Raise(1);
  EXPECT_EQ(calls, (std::vector<int>{11, 21, 11}));
  // The list was one, two, one. Dropping the last entry leaves one, two, so the next raise gives
  // 12, 22. Dropping the first would give 22, 12.
  e -= game::Bound<&Counter::On>(&one);  // the last of the two
  calls.clear();
  e.Raise(2);
  EXPECT_EQ(calls, (std::vector<int>{12, 22}));
  // The event pointer must be set before a raise with removeSelf on, because On dereferences it
  // without a check.
  two.event = &e;
  two.removeSelf = true;
  calls.clear();
  e.Raise(3);
  EXPECT_EQ(calls, (std::vector<int>{13, 23}));
  EXPECT_EQ(e.Count(), 1);
}

}  // namespace
