#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

using namespace platform;

namespace {

class Sequencer : public Component {
 public:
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
  Registry::Get().AddComponent<Sequencer>("Sequencer").Method("Hello", &Sequencer::Hello);
  owner->Invoke("Hello", 0.1f);
  world.Step(4);
  EXPECT_TRUE(owner->steps.empty());
  world.Step(1);
  EXPECT_EQ(owner->steps, std::vector<std::string>{"hello"});
  owner->Invoke("Hello", 0.1f);
  owner->CancelInvoke();
  world.Step(10);
  EXPECT_EQ(owner->steps.size(), 1u);
}

}  // namespace
