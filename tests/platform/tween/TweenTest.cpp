// Tweens run on the World's frame: timing, loops, delays, clocks, spaces, control and lifetime.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiRect.h"

using namespace platform;

namespace {

// Checks tweens of position and rotation, which advance with the world's frames. A test makes
// objects, starts tweens with a set of options, runs a number of seconds and compares the place
// reached with the value worked out by hand. Linear easing is used where a value in mid-flight
// matters, so that progress equals elapsed time over total time. Completion callbacks add to one
// shared counter, which tests with several cases reset before each case. Seconds are rounded to
// whole frames, as cutting off the fraction could lose a frame to float error.
class Tweens : public ::testing::Test {
 protected:
  void SetUp() override { world.scenes().NewEmptyScene("Test"); }
  // The world owns the object, and the reference is good until it is destroyed. Names may repeat,
  // since the tests hold on to the reference instead of looking objects up.
  SceneObject& Make(const char* name = "mover", Vec3 at = {0, 0, 0}) {
    SceneObject* o = world.CreateObject(name);
    o->transform().SetPosition(at);
    return *o;
  }
  // Runs frames of 0.02 s until `seconds` have passed.
  void Run(float seconds) { world.Step(static_cast<int>(std::lround(seconds / 0.02f))); }
  float X(const SceneObject& o) const { return o.transform().Position().x; }

  World world;
  int completions = 0;
  // The callback holds a pointer to the fixture, so it counts into whichever case is running when
  // it fires.
  std::function<void()> Count() {
    return [this] { ++completions; };
  }
};

TEST_F(Tweens, ArrivesOnTimeAlongItsEaseAndCompletesOnce) {
  struct Case {
    std::optional<Ease> ease;  // empty: the default
    float atHalfTime;
  };
  // The last case computes its expected value from kDefaultEase, so the test still holds if the
  // default is changed.
  const Case cases[] = {
      {Ease::Linear, 5}, {Ease::InQuad, 2.5f}, {std::nullopt, 10 * EaseValue(tween::kDefaultEase, 0.5f)}};
  for (const Case& c : cases) {
    SceneObject& o = Make();
    tween::Options options{.time = 1, .onComplete = Count()};
    // Without an ease in the case the field is left untouched, which is what puts the default to
    // the test.
    if (c.ease) options.ease = *c.ease;
    completions = 0;
    tween::MoveTo(o, Vec3(10, 4, -2), std::move(options));
    Run(0.5f);
    EXPECT_NEAR(X(o), c.atHalfTime, 1e-3f);
    EXPECT_EQ(completions, 0);
    Run(0.5f);
    EXPECT_NEAR(glm::distance(o.transform().Position(), Vec3(10, 4, -2)), 0, 1e-5f);
    // A further second gives a wrongly repeated completion the chance to show.
    Run(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween::IsTweening(o));
  }
}

TEST_F(Tweens, TheFirstStepComesInTheFrameAfterTheStart) {
  SceneObject& o = Make();
  tween::MoveTo(o, Vec3(10, 0, 0), {.time = 1, .ease = Ease::Linear});
  world.Step(1);
  // One frame is 0.02 of the way, so x is 0.2: the tween neither skips its first frame nor steps
  // twice in it.
  EXPECT_NEAR(X(o), 0.2f, 1e-4f);
}

TEST_F(Tweens, LoopsRepeatOrSwingForEverWithoutCompleting) {
  struct Case {
    tween::Loop loop;
    float at, x;
  };
  // Each run takes one second. At 1.2 s Repeat is 0.2 into its second run, at 2, while
  // BackAndForth is 0.2 into the way back, at 10 - 2 = 8. At 3.6 s BackAndForth is on its second
  // way back, at 10 - 6 = 4.
  const Case cases[] = {
      {tween::Loop::Repeat, 0.4f, 4},       {tween::Loop::Repeat, 1.2f, 2},       {tween::Loop::Repeat, 3.6f, 6},
      {tween::Loop::BackAndForth, 0.4f, 4}, {tween::Loop::BackAndForth, 1.2f, 8}, {tween::Loop::BackAndForth, 2.2f, 2},
      {tween::Loop::BackAndForth, 3.6f, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    SceneObject& o = Make();
    completions = 0;
    tween::MoveTo(o, Vec3(10, 0, 0), {.time = 1, .ease = Ease::Linear, .loop = c.loop, .onComplete = Count()});
    Run(c.at);
    EXPECT_NEAR(X(o), c.x, 1e-3f);
    EXPECT_TRUE(tween::IsTweening(o));
    EXPECT_EQ(completions, 0);
    // A looping tween does not end by itself, so the object is removed before the next case.
    world.Destroy(&o);
  }
}

TEST_F(Tweens, ADelayHoldsTheStartAndTheStartIsReadWhenItEnds) {
  SceneObject& o = Make();
  tween::MoveTo(o, {.x = 10}, {.time = 1, .delay = 1, .ease = Ease::Linear});
  Run(0.5f);
  EXPECT_EQ(X(o), 0);
  o.transform().SetPosition({4, 0, 0});  // moved by something else while the tween waits
  Run(0.5f);
  EXPECT_NEAR(X(o), 4, 1e-3f);
  Run(0.5f);
  // Halfway from 4 to 10. Had the start been read when the tween was made, this would be 5.
  EXPECT_NEAR(X(o), 7, 1e-3f);
  Run(0.5f);
  EXPECT_NEAR(X(o), 10, 1e-4f);
}

TEST_F(Tweens, RealTimeRunsWhileTheTimeScaleIsZeroAndScaledTimeStandsStill) {
  world.SetTimeScale(0);
  SceneObject& real = Make("real");
  SceneObject& scaled = Make("scaled");
  tween::MoveTo(real, Vec3(10, 0, 0), {.time = 0.8f, .delay = 0.2f, .realTime = true, .onComplete = Count()});
  tween::MoveTo(scaled, Vec3(10, 0, 0), {.time = 0.8f, .delay = 0.2f});
  // Delay and time add up to exactly this second, so the delay has to run on the real clock as
  // well.
  Run(1);
  EXPECT_NEAR(X(real), 10, 1e-4f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(X(scaled), 0);
  EXPECT_TRUE(tween::IsTweening(scaled));
}

TEST_F(Tweens, PauseHoldsResumeGoesOnAndStopEndsWithoutCompletion) {
  SceneObject& paused = Make("paused");
  SceneObject& stopped = Make("stopped");
  for (SceneObject* o : {&paused, &stopped}) {
    tween::MoveTo(*o, Vec3(10, 0, 0), {.time = 1, .ease = Ease::Linear, .onComplete = Count()});
    // Has no callback, so completions counts the moves alone.
    tween::RotateTo(*o, {.y = 90}, {.time = 1, .ease = Ease::Linear});
  }
  Run(0.5f);
  // Pause and Stop take the object, not a single tween, so the move and the turn are both held or
  // ended.
  tween::Pause(paused);
  tween::Stop(stopped);
  Run(1);
  EXPECT_NEAR(X(paused), 5, 1e-3f);
  EXPECT_NEAR(paused.transform().EulerAngles().y, 45, 1e-2f);
  // A paused tween still counts as running; a stopped one does not.
  EXPECT_TRUE(tween::IsTweening(paused));
  EXPECT_NEAR(X(stopped), 5, 1e-3f);
  EXPECT_FALSE(tween::IsTweening(stopped));
  tween::Resume(paused);
  // Half a second is enough, because the second spent paused did not count as progress.
  Run(0.5f);
  EXPECT_NEAR(X(paused), 10, 1e-4f);
  EXPECT_NEAR(paused.transform().EulerAngles().y, 90, 1e-2f);
  EXPECT_EQ(completions, 1);  // the paused one, once; never the stopped one
}

TEST_F(Tweens, ADestroyedObjectsTweensEndQuietlyAndOthersGoOn) {
  SceneObject& doomed = Make("doomed");
  SceneObject& other = Make("other");
  tween::MoveTo(doomed, Vec3(10, 0, 0), {.time = 1, .onComplete = Count()});
  tween::MoveTo(doomed, {.y = 3}, {.time = 1, .loop = tween::Loop::BackAndForth});
  tween::MoveTo(other, Vec3(10, 0, 0), {.time = 1, .ease = Ease::Linear});
  Run(0.5f);
  world.Destroy(&doomed);
  // Runs to 1.5 s, past the one second length of the moves, so a late callback would be counted by
  // now.
  Run(1);
  EXPECT_EQ(completions, 0);
  EXPECT_NEAR(X(other), 10, 1e-4f);
}

TEST_F(Tweens, AnInactiveObjectsTweenWaitsUntilItIsActiveAgain) {
  SceneObject& o = Make();
  tween::MoveTo(o, Vec3(10, 0, 0), {.time = 1, .ease = Ease::Linear});
  Run(0.5f);
  o.SetActive(false);
  Run(1);
  o.SetActive(true);
  // The second spent inactive has not moved it on: it is still at the halfway point and needs the
  // remaining half second.
  EXPECT_NEAR(X(o), 5, 1e-3f);
  Run(0.5f);
  EXPECT_NEAR(X(o), 10, 1e-4f);
}

TEST_F(Tweens, WorldAndLocalSpace) {
  struct Case {
    bool local;
    Vec3 world, localPosition;
  };
  // The parent stands at x = 100. A world target of 10 is therefore 10 - 100 = -90 in local terms,
  // and a local target of 10 is 110 in the world.
  const Case cases[] = {{false, {10, 0, 0}, {-90, 0, 0}}, {true, {110, 0, 0}, {10, 0, 0}}};
  for (const Case& c : cases) {
    SceneObject& parent = Make("parent", {100, 0, 0});
    SceneObject* child = world.CreateObject("child", &parent.transform());
    tween::MoveTo(*child, Vec3(10, 0, 0), {.time = 0.5f, .local = c.local});
    Run(0.5f);
    EXPECT_NEAR(glm::distance(child->transform().Position(), c.world), 0, 1e-4f) << c.local;
    EXPECT_NEAR(glm::distance(child->transform().LocalPosition(), c.localPosition), 0, 1e-4f) << c.local;
  }
}

TEST_F(Tweens, UnnamedCoordinatesKeepTheirValuesAndTweensOfOthersCombine) {
  SceneObject& o = Make("o", {1, 2, 3});
  tween::MoveTo(o, {.x = 5}, {.time = 1, .ease = Ease::Linear});
  // Ends while the x tween is still under way. Each may write only the coordinate it names, or one
  // would undo the other's work; y is named by neither and stays 2.
  tween::MoveTo(o, {.z = -3}, {.time = 0.5f, .ease = Ease::Linear});
  Run(1);
  EXPECT_NEAR(glm::distance(o.transform().Position(), Vec3(5, 2, -3)), 0, 1e-4f);
}

TEST_F(Tweens, ANewTweenOfTheSameCoordinateReplacesTheOldOne) {
  SceneObject& o = Make();
  tween::MoveTo(o, Vec3(10, 0, 0), {.time = 1, .ease = Ease::Linear, .onComplete = Count()});
  tween::RotateTo(o, {.z = 40}, {.time = 1, .ease = Ease::Linear});
  Run(0.5f);
  // Takes over x from where the first move has brought it, 5. The replaced move must not report
  // completion, although its full time passes during the run below.
  tween::MoveTo(o, {.x = -10}, {.time = 1, .ease = Ease::Linear});
  Run(1);
  EXPECT_NEAR(X(o), -10, 1e-4f);
  EXPECT_NEAR(o.transform().EulerAngles().z, 40, 1e-2f);  // a rotation is not replaced by a move
  EXPECT_EQ(completions, 0);
}

TEST_F(Tweens, AnglesTurnTheShorterWayRound) {
  struct Case {
    float from, to, halfWay;
  };
  // From 350 to 10 is 20 degrees forwards through 360, so halfway is 0, not 180. From 170 to -170
  // also goes forwards by 20 and passes 180.
  const Case cases[] = {{-10, 30, 10}, {350, 10, 0}, {10, 350, 0}, {0, 90, 45}, {170, -170, 180}};
  for (const Case& c : cases) {
    SceneObject& o = Make();
    o.transform().SetLocalEulerAngles({0, 0, c.from});
    tween::RotateTo(o, {.z = c.to}, {.time = 1, .ease = Ease::Linear, .local = true});
    Run(0.5f);
    // The difference is folded into a signed angle, so that 360 and 0, or 180 and -180, count as
    // equal.
    EXPECT_NEAR(SignedAngle(o.transform().LocalEulerAngles().z - c.halfWay), 0, 1e-2f) << c.from << " to " << c.to;
    Run(0.5f);
    EXPECT_NEAR(SignedAngle(o.transform().LocalEulerAngles().z - c.to), 0, 1e-2f) << c.from << " to " << c.to;
  }
}

TEST_F(Tweens, AUserInterfaceObjectMovesByItsAnchoredPosition) {
  SceneObject& panel = Make("panel");
  auto* rect = panel.AddComponent<UiRect>();
  rect->SetAnchoredPosition({30, -400});
  // Names y alone, so the anchored x of 30 has to survive the tween.
  tween::MoveTo(panel, {.y = 0}, {.time = 0.8f, .ease = Ease::Linear, .local = true, .realTime = true});
  Run(0.4f);
  EXPECT_NEAR(rect->AnchoredPosition().y, -200, 1e-2f);
  Run(0.4f);
  EXPECT_EQ(rect->AnchoredPosition(), Vec2(30, 0));
  // The tween drives the rect in place of the transform, whose own position stays at the origin.
  EXPECT_EQ(panel.transform().Position(), Vec3(0, 0, 0));
}

TEST_F(Tweens, AZeroTimeJumpsToTheTargetAfterTheDelayAndEnds) {
  SceneObject& o = Make();
  // The 0.1 s delay is five frames: nothing moves in the first four and the fifth jumps. A run of
  // no length cannot repeat, so Repeat has no effect and the tween completes once.
  tween::MoveTo(o, Vec3(10, 0, 0), {.time = 0, .delay = 0.1f, .loop = tween::Loop::Repeat, .onComplete = Count()});
  world.Step(4);
  EXPECT_EQ(X(o), 0);
  world.Step(1);
  EXPECT_EQ(X(o), 10);
  world.Step(5);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tween::IsTweening(o));
}

}  // namespace
