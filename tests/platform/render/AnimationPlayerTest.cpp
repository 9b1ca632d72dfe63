// Keyframed states: playing from a fraction of the length, looping, layers, the end signal.
#include "RenderTestSupport.h"
#include "platform/core/Log.h"
#include "platform/render/AnimationPlayer.h"

using namespace platform;

namespace {

// Plays keyframed states on a small scene and compares the resulting positions, angles and scales
// with values worked out by hand. The player sits on "Door" with "Lid" as its child; Play poses
// the objects at once, and world.Step then moves time on by 0.02 s a step. Tests reach the states
// by name, so the numbers they expect follow from the keys set up here.
class RenderAnimation : public rendertest::RenderWorld {
 protected:
  // The base SetUp runs first, as the objects are created in its world. "bob" loops over 2 s and
  // lifts the door from 0 to 4, so y is twice the time. "open" runs once for 1 s and turns the lid
  // by 90 degrees; its scale is full at 0.5 s and holds from there.
  void SetUp() override {
    RenderWorld::SetUp();
    SceneObject* o = world.CreateObject("Door");
    lid = world.CreateObject("Lid", &o->transform());
    player = o->AddComponent<AnimationPlayer>();
    AnimationState bob{"bob", 2, true, 1, {}};
    bob.tracks.push_back({"", "position", {{0, {0, 0, 0}}, {2, {0, 4, 0}}}});
    AnimationState open{"open", 1, false, 1, {}};
    open.tracks.push_back({"Lid", "rotation", {{0, {0, 0, 0}}, {1, {0, 0, 90}}}});
    open.tracks.push_back({"Lid", "scale", {{0, {1, 1, 1}}, {0.5f, {2, 2, 2}}}});
    player->states = {bob, open};
  }
  float Y() const { return player->transform().LocalPosition().y; }

  AnimationPlayer* player = nullptr;
  SceneObject* lid = nullptr;
};

TEST_F(RenderAnimation, PlaysAStateFromAFractionOfItsLength) {
  // Half of 2 s is 1 s, hence y = 2.
  player->Play("bob", -1, 0.5f);
  EXPECT_NEAR(Y(), 2, 1e-5f) << "the pose is set at once";
  EXPECT_EQ(player->CurrentState(), "bob");
  world.Step(5);  // 0.1 s further
  EXPECT_NEAR(Y(), 2.2f, 1e-4f);
  // 1.1 s of 2 s.
  EXPECT_NEAR(player->NormalizedTime(), 0.55f, 1e-4f);
  // A looping state wraps round.
  world.Step(50);  // 1 s: 2.1 s into a 2 s loop
  // 2.1 s wraps round to 0.1 s, so y = 0.2.
  EXPECT_NEAR(Y(), 0.2f, 1e-3f);
  player->speed = 2;
  world.Step(5);
  // At double speed five steps count as 0.2 s: 0.3 s into the loop, y = 0.6.
  EXPECT_NEAR(Y(), 0.6f, 1e-3f);
}

TEST_F(RenderAnimation, AFinishedStateHoldsItsLastPoseAndSaysSo) {
  std::vector<std::string> ended;
  player->finished.Connect([&](const std::string& s) { ended.push_back(s); });
  player->Play("open", 1, 0);
  // 60 steps are 1.2 s, past the end at 1 s. The signal must have come once, not again in the
  // steps that follow.
  world.Step(60);
  EXPECT_EQ(ended, std::vector<std::string>{"open"});
  EXPECT_NEAR(lid->transform().LocalEulerAngles().z, 90, 1e-3f);
  EXPECT_NEAR(lid->transform().LocalScale().x, 2, 1e-5f);
  EXPECT_FALSE(player->IsPlaying("open"));
  // Once finished it lets go: code may move the lid again.
  lid->transform().SetLocalScale({1, 1, 1});
  world.Step(2);
  EXPECT_NEAR(lid->transform().LocalScale().x, 1, 1e-5f);
}

TEST_F(RenderAnimation, LayersPlayTogether) {
  // A quarter of 2 s is 0.5 s, so y = 1, while "open" at its half has turned the lid by 45
  // degrees. Neither Play stops the other layer's state.
  player->Play("bob", 0, 0.25f);
  player->Play("open", 1, 0.5f);
  EXPECT_NEAR(Y(), 1, 1e-5f);
  EXPECT_NEAR(lid->transform().LocalEulerAngles().z, 45, 1e-3f);
  EXPECT_TRUE(player->IsPlaying("bob"));
  EXPECT_TRUE(player->IsPlaying("open"));
  EXPECT_EQ(player->CurrentState(1), "open");
}

TEST_F(RenderAnimation, UnknownStatesAreReportedAndTheDefaultStatePlaysOnStart) {
  LogCapture log;
  player->Play("dance");
  EXPECT_EQ(log.Count(LogLevel::Error, "no state named 'dance'"), 1);
  EXPECT_EQ(player->CurrentState(), "");
  // No step has run yet, so the player has not started and still picks this up.
  player->defaultState = "bob";
  world.Step(1);
  EXPECT_EQ(player->CurrentState(), "bob");
}

TEST_F(RenderAnimation, TracksFollowTheirTargetsAsTheyAppearAreRenamedAndGo) {
  AnimationState wave{"wave", 1, true, 1, {}};
  wave.tracks.push_back({"Arm/Hand", "position", {{0, {0, 0, 0}}, {1, {1, 0, 0}}}});
  player->states.push_back(wave);
  player->Play("wave");
  // Whether the track moved `o` this frame: it poses z at 0.
  auto moved = [&](SceneObject* o) {
    // The -5 stays unless the track writes this object during the step.
    o->transform().SetLocalPosition({0, 0, -5});
    world.Step(1);
    return o->transform().LocalPosition().z == 0;
  };
  world.Step(1);  // no arm yet: nothing to move
  SceneObject* arm = world.CreateObject("Arm", &player->transform());
  SceneObject* hand = world.CreateObject("Hand", &arm->transform());
  EXPECT_TRUE(moved(hand)) << "a target made later";
  hand->name = "Finger";
  EXPECT_FALSE(moved(hand)) << "renamed away";
  hand->name = "Hand";
  EXPECT_TRUE(moved(hand)) << "renamed back";
  arm->name = "Leg";
  EXPECT_FALSE(moved(hand)) << "a parent on the way renamed";
  arm->name = "Arm";
  // The hand's path from the player is now "Hand", no longer "Arm/Hand".
  hand->transform().SetParent(&player->transform(), false);
  EXPECT_FALSE(moved(hand)) << "moved out from under the arm";
  world.Destroy(hand);
  world.Step(1);
  // Same name and parent as the destroyed hand, so the player has to find the new object rather
  // than hold on to the old one.
  SceneObject* next = world.CreateObject("Hand", &arm->transform());
  EXPECT_TRUE(moved(next)) << "a new target in the place of a destroyed one";
}

// Before the first key and after the last the nearest key's value holds. Between keys the share of
// the gap counts: 1.5 is halfway from 1 to 2 and gives x = 5, and 3 is halfway from 2 to 4 and
// gives y = 10.
TEST(RenderAnimationTracks, HoldOutsideTheirKeysAndInterpolateBetween) {
  AnimationTrack t{"", "position", {{1, {0, 0, 0}}, {2, {10, 0, 0}}, {4, {10, 20, 0}}}};
  EXPECT_EQ(t.Evaluate(0), Vec3(0, 0, 0));
  EXPECT_EQ(t.Evaluate(1.5f), Vec3(5, 0, 0));
  EXPECT_EQ(t.Evaluate(3), Vec3(10, 10, 0));
  EXPECT_EQ(t.Evaluate(9), Vec3(10, 20, 0));
}

}  // namespace
