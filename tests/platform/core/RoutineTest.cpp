/*
 * Checks when coroutine routines and delayed calls resume, and what stops them. A component
 * appends a word to its list of steps as each routine passes a wait; the tests start routines on
 * it, advance the world a fixed number of frames and compare the list. The timed tests rely on
 * frames of 0.02 s, so a wait of 0.1 s takes five steps.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

using namespace platform;

namespace {

class Sequencer : public Component {
 public:
  // Grows for as long as the component lives, so tests with several phases clear it between them.
  std::vector<std::string> steps;
  Routine Scaled(float seconds) {
    steps.push_back("begin");
    co_await WaitSeconds{seconds};
    steps.push_back("scaled");
  }
  Routine Real(float seconds) {
    co_await WaitRealSeconds{seconds};
    steps.push_back("real");
  }
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) co_await NextFrame{};
    steps.push_back("frames");
  }
  // Waits on the handle of a routine it starts itself. It resumes in the frame after that one
  // ends: Frames(2) finishes in the second step and "outer" follows in the third.
  Routine Outer() {
    co_await StartRoutine(Frames(2));
    steps.push_back("outer");
  }
  void Hello() { steps.push_back("hello"); }
};

class Routines : public ::testing::Test {
 protected:
  void SetUp() override {
    world.scenes().NewEmptyScene("Test");
    owner = world.CreateObject("owner")->AddComponent<Sequencer>();
  }
  World world;
  Sequencer* owner = nullptr;
};

TEST_F(Routines, RunAtOnceToTheFirstWait) {
  owner->StartRoutine(owner->Scaled(0.1f));
  EXPECT_EQ(owner->steps, std::vector<std::string>{"begin"});
}

TEST_F(Routines, ScaledWaitsEndAfterTheirTimeAndFreezeAtTimeScaleZero) {
  owner->StartRoutine(owner->Scaled(0.5f));
  // 24 frames make 0.48 s, just short of the wait, so only "begin" is there.
  world.Step(24);
  EXPECT_EQ(owner->steps.size(), 1u);
  world.Step(1);
  EXPECT_EQ(owner->steps.back(), "scaled") << "0.5 s at 0.02 s a frame is 25 frames";

  owner->steps.clear();
  owner->StartRoutine(owner->Scaled(0.1f));
  owner->StartRoutine(owner->Real(0.1f));
  world.SetTimeScale(0);
  world.Step(100);
  EXPECT_EQ(owner->steps, (std::vector<std::string>{"begin", "real"}));
  world.SetTimeScale(1);
  // Five frames give the full 0.1 s, so none of the hundred frozen frames counted towards the
  // scaled wait.
  world.Step(5);
  EXPECT_EQ(owner->steps.back(), "scaled");
}

TEST_F(Routines, NextFrameAndWaitingForAnotherRoutine) {
  owner->StartRoutine(owner->Outer());
  world.Step(1);
  EXPECT_TRUE(owner->steps.empty());
  world.Step(1);
  EXPECT_EQ(owner->steps, std::vector<std::string>{"frames"});
  world.Step(1);
  EXPECT_EQ(owner->steps, (std::vector<std::string>{"frames", "outer"}));
}

TEST_F(Routines, StopWithTheirObjectButNotWithTheComponent) {
  owner->StartRoutine(owner->Frames(3));
  owner->SetEnabled(false);
  // One frame more than the routine needs, so it would have finished if it was still running.
  world.Step(4);
  EXPECT_EQ(owner->steps, std::vector<std::string>{"frames"}) << "disabling alone does not stop a routine";

  owner->steps.clear();
  owner->SetEnabled(true);
  owner->StartRoutine(owner->Frames(3));
  owner->object().SetActive(false);
  owner->object().SetActive(true);
  world.Step(5);
  EXPECT_TRUE(owner->steps.empty()) << "deactivation stops it, even when reactivated at once";

  owner->StartRoutine(owner->Frames(2));
  EXPECT_EQ(world.RunningRoutineCount(), 1u);
  world.Destroy(&owner->object());
  // A single step is too short for Frames(2) to finish, so the count of zero comes from the
  // destruction.
  world.Step(1);
  EXPECT_EQ(world.RunningRoutineCount(), 0u);
}

TEST_F(Routines, CannotStartOnAnInactiveObject) {
  LogCapture log;
  owner->object().SetActive(false);
  EXPECT_FALSE(owner->StartRoutine(owner->Frames(1)));
  EXPECT_EQ(log.Count(LogLevel::Warning, "inactive object 'owner'"), 1);
}

TEST_F(Routines, DelayedCallsUseScaledTimeAndCanBeCancelled) {
  // A delayed call given by name is looked up among the registered methods, so this has to come
  // first.
  Registry::Get().AddComponent<Sequencer>("Sequencer").Method("Hello", &Sequencer::Hello);
  owner->CallLater("Hello", 0.1f);
  // Four frames are 0.08 s, one short of the delay.
  world.Step(4);
  EXPECT_TRUE(owner->steps.empty());
  world.Step(1);
  EXPECT_EQ(owner->steps, std::vector<std::string>{"hello"});
  owner->CallLater("Hello", 0.1f);
  owner->CancelCallsLater();
  world.Step(10);
  EXPECT_EQ(owner->steps.size(), 1u);
}

TEST_F(Routines, DelayedCallsAreRoutinesOfTheirComponent) {
  owner->CallLater([this] { owner->steps.push_back("later"); }, 0.1f);
  owner->StartRoutine(owner->Frames(3));
  EXPECT_EQ(world.RunningRoutineCount(), 2u);
  owner->CancelCallsLater();
  // Six frames cover both the 0.1 s delay and the three-frame routine, so a call that was not
  // cancelled would show.
  world.Step(6);
  EXPECT_EQ(owner->steps, std::vector<std::string>{"frames"}) << "cancelling the calls leaves other routines running";

  owner->steps.clear();
  owner->CallLater([this] { owner->steps.push_back("later"); }, 0.1f);
  owner->object().SetActive(false);
  owner->object().SetActive(true);
  world.Step(10);
  EXPECT_TRUE(owner->steps.empty()) << "deactivation ends a delayed call as it ends any routine";

  // Delayed calls of a frame run after its routines, whatever order they were started in.
  owner->CallLater([this] { owner->steps.push_back("later"); }, 0.02f);
  // Both fall due in the next frame, as 0.02 s is one frame. The delayed call was started first,
  // yet its entry comes second.
  owner->StartRoutine(owner->Frames(1));
  world.Step(1);
  EXPECT_EQ(owner->steps, (std::vector<std::string>{"frames", "later"}));
}

TEST_F(Routines, ADelayedCallByNameIsCheckedWhenScheduled) {
  Registry::Get().AddComponent<Sequencer>("Sequencer").Method("Hello", &Sequencer::Hello);
  LogCapture log;
  // The name is misspelt on purpose: the failure has to be reported by this call, not when the
  // delay has passed.
  EXPECT_FALSE(owner->CallLater("Helo", 0.1f));
  EXPECT_EQ(log.Count(LogLevel::Error, "CallLater on 'owner': Sequencer has no operation named 'Helo'"), 1);
  EXPECT_EQ(world.RunningRoutineCount(), 0u) << "nothing is scheduled";
  EXPECT_TRUE(owner->CallLater("Hello", 0.1f));
}

}  // namespace
