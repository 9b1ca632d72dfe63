// Spinners, the breathing blend shape and the random animation start.
#include <algorithm>
#include <vector>

#include "ObstacleTestWorld.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/render/AnimationPlayer.h"
#include "platform/render/DeformableMesh.h"
#include "play/obstacles/BlendShapeAnimator.h"
#include "play/obstacles/RandomAnimationStart.h"
#include "play/obstacles/RotateObject.h"
#include "play/obstacles/RotationScript.h"
#include "play/obstacles/StartTrigger.h"

namespace obstacletest {
namespace {

using namespace game;

using Spinners = ObstacleTest;
using BlendShapes = ObstacleTest;
using RandomAnimationStart = ObstacleTest;

TEST_F(Spinners, RotateObjectTurnsAboutItsOwnAxesByLetter) {
  struct Case {
    const char* first;
    const char* second;
    float speed, timeScale;
    Vec3 axis;      // of the object's own frame
    float degrees;  // after 50 frames
  };
  // Degrees are speed times time scale times one second, as 50 frames of 0.02 s make a second.
  // Naming the same axis twice adds up, so "Y" with "y" at 45 gives 90. Either case of a letter
  // works, while whole words and other letters turn nothing.
  const Case cases[] = {
      {"y", "", 90, 1, kUp, 90},      {"Y", "y", 45, 1, kUp, 90},
      {"y", "", 90, 0.5f, kUp, 45},   {"x", "sideways", 30, 1, kRight, 30},
      {"", "Z", 60, 1, kForward, 60}, {"up", "w", 90, 1, kUp, 0},
  };
  // The object starts rolled by 90 degrees so that its own up differs from the world's up. A turn
  // about the world's axis would then show as offAxis.
  const Quat rest = FromEuler({0, 0, 90});
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "'" << c.first << "', '" << c.second << "' at time scale " << c.timeScale);
    world.SetTimeScale(c.timeScale);
    SceneObject* o = Make("Fan");
    o->transform().SetRotation(rest);
    auto* fan = o->AddComponent<RotateObject>();
    fan->rotationSpeed = c.speed;
    fan->rotationAxis = c.first;
    fan->rotationAxis2 = c.second;
    world.Step(50);
    float offAxis = 0;
    EXPECT_NEAR(TurnAbout(rest, o->transform().Rotation(), c.axis, &offAxis), c.degrees, 0.01f);
    EXPECT_LT(offAxis, 1e-4f);
    world.Destroy(o);
  }
}

TEST_F(Spinners, RotationScriptsStartDelayRunsOnWhileTheStartLineHoldsIt) {
  struct Case {
    bool enableStartDelay;
    float releasedAfter;  // seconds since the scene started
    float degreesNext;    // turned in the 0.75 s after the release
  };
  // The spinner turns at its default 50 degrees a second, and its delay is the default 1 s.
  // Released at 0.5 s with the delay on, it waits another 0.5 s and turns for 0.25 s, which is
  // 12.5 degrees. Released at 3 s, the delay is long over and the full 0.75 s gives 37.5.
  const Case cases[] = {{false, 0.5f, 37.5f}, {true, 0.5f, 12.5f}, {true, 3, 37.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "delay " << c.enableStartDelay << ", released after " << c.releasedAfter);
    // Every case needs a world of its own, because the delay is counted from the start of the
    // scene and must begin at zero each time.
    World local;
    local.scenes().NewEmptyScene("T");
    local.time().fixedFrameDelta = kFrame;
    auto* spinner = local.CreateObject("Spinner")->AddComponent<RotationScript>();
    spinner->enableStartDelay = c.enableStartDelay;
    auto* line = local.CreateObject("Start line")->AddComponent<StartTrigger>();
    SceneObject* ship = local.CreateObject("Ship");
    ship->tag = "Player";
    auto* shipCollider = ship->AddComponent<BoxCollider>();

    // Adding 0.5 rounds to the nearest frame. Without it a quotient such as 24.9999 would be cut
    // to 24, one frame short.
    local.Step(static_cast<int>(c.releasedAfter / kFrame + 0.5f));
    ASSERT_FALSE(spinner->enabled());
    const Quat held = spinner->transform().Rotation();
    // The trigger is called directly with the collider of an object tagged "Player", so the moment
    // of release does not depend on a physics contact.
    line->OnTriggerEnter(*shipCollider);
    local.Step(static_cast<int>(0.75f / kFrame + 0.5f));
    float offAxis = 0;
    // One frame turns the spinner by 1 degree, so the tolerance allows the start to slip by one
    // frame.
    EXPECT_NEAR(TurnAbout(held, spinner->transform().Rotation(), kUp, &offAxis), c.degreesNext, 1.5f);
    EXPECT_LT(offAxis, 1e-4f);
  }
}

// The weight of blend shape 0 after each frame, for `seconds` of frames of `dt`.
std::vector<float> WeightTrace(World& world, DeformableMesh& mesh, float seconds, float dt) {
  std::vector<float> out;
  // A part of a frame left at the end is dropped: 4.1 s in frames of 0.037 s runs 110 frames.
  for (int i = 0; i < static_cast<int>(seconds / dt); ++i) {
    world.Step(1, dt);
    out.push_back(mesh.GetBlendShapeWeight(0));
  }
  return out;
}

DeformableMesh* BreathingMesh(SceneObject* o, float startWeight = 0) {
  auto* mesh = o->AddComponent<DeformableMesh>();
  mesh->blendShapes = {BlendShape{"Breathe"}};
  mesh->weights = {startWeight};
  return mesh;
}

TEST_F(BlendShapes, WithDefaultsTheWeightRisesToAHundredInASecondPassingFiftyHalfway) {
  SceneObject* o = Make("Jelly");
  DeformableMesh* mesh = BreathingMesh(o);
  o->AddComponent<BlendShapeAnimator>();
  std::vector<float> w = WeightTrace(world, *mesh, 4.2f, kFrame);
  // The first frame leaves the weight at its start and the rise begins with the next, so index 25
  // is 25 frames of 0.02 s, or 0.5 s, into it.
  EXPECT_EQ(w[0], 0);
  EXPECT_NEAR(w[25], 50, 0.01f);  // 0.5 s into the rise
  // An exact search is possible because a ramp lands on its target instead of merely coming near
  // it. A change that stops at 99.99 would fail here.
  auto top = std::find(w.begin(), w.end(), 100.0f);
  ASSERT_NE(top, w.end());
  EXPECT_NEAR((top - w.begin()) * kFrame, 1, 0.05f);
  // The search starts from the peak, since the trace also begins with zeros.
  auto bottom = std::find(top, w.end(), 0.0f);
  ASSERT_NE(bottom, w.end());
  EXPECT_NEAR((bottom - top) * kFrame, 1, 0.05f);
  EXPECT_NEAR(*std::max_element(bottom, w.end()), 100, 1e-6f) << "the cycle goes on";
}

TEST_F(BlendShapes, EveryRampEndsExactlyOnItsTargetWhateverTheFrameTimes) {
  const float deltas[] = {0.02f, 0.037f, 0.1f};
  for (float dt : deltas) {
    SCOPED_TRACE(::testing::Message() << "frames of " << dt << " s");
    SceneObject* o = Make("Jelly");
    DeformableMesh* mesh = BreathingMesh(o, 30);
    auto* breath = o->AddComponent<BlendShapeAnimator>();
    breath->maxBlendShapeValue = 80;
    // Speed 2 makes each ramp last half a second, so 4.1 s holds about eight of them. That leaves
    // room for the five turns asked for below even with 0.1 s frames.
    breath->animationSpeed = 2;
    std::vector<float> w = WeightTrace(world, *mesh, 4.1f, dt);

    // Where the ramp turns, it stands on its target exactly, half a second after the last turn.
    int direction = 1, turns = 0, lastTurn = 0;
    for (size_t i = 1; i < w.size(); ++i) {
      float d = w[i] - w[i - 1];
      // Flat steps and steps that keep the current direction are passed over. What remains is a
      // reversal, and w[i - 1] is then the value the ramp turned on.
      if (d == 0 || (d > 0) == (direction > 0)) continue;
      EXPECT_EQ(w[i - 1], direction > 0 ? 80.0f : 0.0f) << "turn at frame " << i;
      // The first turn has no earlier one to measure from, and the ramp before it may start from
      // the weight of 30 set above.
      if (turns > 0) {
        // Turns can only fall on whole frames, so the tolerance grows with the frame length: at
        // 0.1 s a turn may come 0.25 s early or late.
        EXPECT_NEAR((static_cast<int>(i) - lastTurn) * dt, 0.5f, 2.5f * dt);
      }
      direction = -direction;
      lastTurn = static_cast<int>(i);
      ++turns;
    }
    EXPECT_GE(turns, 5);
    for (float v : w) {
      EXPECT_GE(v, 0);
      EXPECT_LE(v, 80);
    }
    world.Destroy(o);
    world.Step(1);
  }
}

TEST_F(BlendShapes, TheMeshIsFoundOnTheObjectOrItsChildrenElseAnErrorIsLogged) {
  LogCapture log;
  SceneObject* parent = Make("Creature");
  DeformableMesh* childMesh = BreathingMesh(Make("Body", Vec3(0), &parent->transform()));
  auto* found = parent->AddComponent<BlendShapeAnimator>();
  auto* missing = Make("Rock")->AddComponent<BlendShapeAnimator>();
  // One frame to start and 25 frames of rising bring the weight to 50. The error for the object
  // without a mesh must still have been logged just once after all 26.
  world.Step(26);
  EXPECT_EQ(found->Mesh(), childMesh);
  EXPECT_NEAR(childMesh->GetBlendShapeWeight(0), 50, 0.01f);
  EXPECT_EQ(missing->Mesh(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "no deformable mesh renderer found on 'Rock' or its children"), 1);
}

TEST_F(RandomAnimationStart, CopiesOfOneAnimatedObjectStartAtDifferentPoints) {
  // A fixed seed makes the two draws the same on every run, so the check that they differ cannot
  // fail by chance.
  world.random().Seed(99);
  AnimationState hover;
  hover.name = "Hover";
  hover.length = 2;
  std::vector<AnimationPlayer*> players;
  // The game:: prefix is needed here, because the plain name is the fixture alias declared above.
  std::vector<game::RandomAnimationStart*> starts;
  for (int i = 0; i < 2; ++i) {
    SceneObject* o = Make("Drone");
    players.push_back(o->AddComponent<AnimationPlayer>());
    players.back()->states = {hover};
    starts.push_back(o->AddComponent<game::RandomAnimationStart>());
    starts.back()->titleAnim = "Hover";
  }
  world.Step(1);
  EXPECT_NE(starts[0]->offsetAnim, starts[1]->offsetAnim);
  for (int i = 0; i < 2; ++i) {
    EXPECT_GE(starts[i]->offsetAnim, 0);
    EXPECT_LE(starts[i]->offsetAnim, 1);
    // The fmod covers an offset close to 1: 0.995 plus 0.01 wraps round to 0.005.
    EXPECT_EQ(players[i]->CurrentState(0), "Hover");
    // Started at its offset, then one frame of 0.02 s of a 2 s state.
    EXPECT_NEAR(players[i]->NormalizedTime(0), std::fmod(starts[i]->offsetAnim + 0.01f, 1.0f), 1e-4f);
  }
}

}  // namespace
}  // namespace obstacletest
