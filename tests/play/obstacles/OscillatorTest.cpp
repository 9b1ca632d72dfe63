// The swinging obstacles: eased swings in scaled time, the swoosh as each swing passes its
// middle, mirrored negative amplitudes, the fixed beat with its pauses, and the size pulse.
#include <functional>
#include <vector>

#include "ObstacleTestWorld.h"
#include "platform/audio/AudioSource.h"
#include "play/obstacles/OscillatePosition.h"
#include "play/obstacles/OscillateRotation.h"
#include "play/obstacles/OscillateRotationFixed.h"
#include "play/obstacles/OscillateScale.h"

namespace obstacletest {
namespace {

using game::OscillatePosition;
using game::OscillateRotation;
using game::OscillateRotationFixed;
using game::OscillateScale;

using Oscillators = ObstacleTest;

TEST(ObstacleEasing, EveryOscillatorEasesWithTheSameClampedCubic) {
  struct Case {
    float t, eased;
  };
  const Case cases[] = {{0, 0}, {0.25f, 0.0625f}, {0.5f, 0.5f}, {0.75f, 0.9375f},
                        {1, 1}, {-0.3f, 0},       {1.7f, 1},    {0.1f, 0.004f}};
  const std::function<float(float)> curves[] = {OscillatePosition::EaseInOut, OscillateRotation::EaseInOut,
                                                OscillateRotationFixed::EaseInOut, OscillateScale::EaseInOut};
  for (const auto& ease : curves) {
    for (const Case& c : cases) EXPECT_NEAR(ease(c.t), c.eased, 1e-6f) << "t = " << c.t;
    // NaN fails every ordered comparison, so it can slip through a plain clamp; the easing has to
    // turn it into 0 before it can reach a transform.
    EXPECT_EQ(ease(std::nanf("")), 0.0f);
  }
}

// Frame n after the start frame shows the swing as it stood n * 0.02 s into the cycle.
TEST_F(Oscillators, PositionWithDefaultsRisesTwoUnitsAndBackWithASwooshEachWayAtOneUnit) {
  SceneObject* o = Make("Slider", Vec3(3, 1, 5));
  o->AddComponent<AudioSource>();
  auto* osc = o->AddComponent<OscillatePosition>();
  osc->swooshClip = SoundClips::Get("swoosh");
  // The start frame leaves the slider at rest, so entry i of the traces below shows the swing at
  // (i + 1) * 0.02 s.
  world.Step(1);
  EXPECT_EQ(o->transform().Position(), Vec3(3, 1, 5));

  std::vector<float> rise;
  std::vector<int> swooshes;
  for (int i = 0; i < 100; ++i) {
    world.Step(1);
    rise.push_back(o->transform().Position().y - 1);
    swooshes.push_back(Swooshes());
    EXPECT_NEAR(o->transform().Position().x, 3, 1e-5f);
    EXPECT_NEAR(o->transform().Position().z, 5, 1e-5f);
  }
  // The duration of 2 s covers the way out and back, 1 s each. At 0.5 s the first swing is half
  // done, and the eased half of 2 units is 1.
  EXPECT_NEAR(rise[24], 1, 1e-3f);  // 0.5 s
  EXPECT_NEAR(rise[49], 2, 1e-3f);  // 1 s
  EXPECT_NEAR(rise[99], 0, 1e-3f);  // 2 s
  EXPECT_EQ(swooshes.back(), 2);
  std::vector<int> at;
  // Collects the frames at which the count of swooshes goes up. Starting at 1 gives each entry a
  // predecessor, which the checks below also need when they look at the frame before the sound.
  for (size_t i = 1; i < swooshes.size(); ++i) {
    if (swooshes[i] != swooshes[i - 1]) at.push_back(static_cast<int>(i));
  }
  // Fatal, because at[0] and at[1] are indexed next.
  ASSERT_EQ(at.size(), 2u);
  EXPECT_TRUE(rise[at[0] - 1] < 1 && rise[at[0]] >= 1) << "up: " << rise[at[0] - 1] << " -> " << rise[at[0]];
  EXPECT_TRUE(rise[at[1] - 1] > 1 && rise[at[1]] <= 1) << "down: " << rise[at[1] - 1] << " -> " << rise[at[1]];
}

// Frames of 1/32 s land exactly on the middle of each swing: it still sounds once each way.
TEST_F(Oscillators, AFrameLandingExactlyOnTheMiddleSwooshesOnceEachWay) {
  // 1/32 is exact in binary, so 16 frames add up to 0.5 s without rounding and the heights can be
  // compared with EXPECT_EQ.
  const float dt = 1.0f / 32;
  SceneObject* o = Make("Slider");
  o->AddComponent<AudioSource>();
  o->AddComponent<OscillatePosition>()->swooshClip = SoundClips::Get("swoosh");
  world.Step(1 + 16, dt);
  EXPECT_EQ(o->transform().Position().y, 1.0f);
  EXPECT_EQ(Swooshes(), 1);
  // 32 more frames end at 1.5 s, the middle of the way back. A total of 2 also shows that leaving
  // the first middle did not sound a second time.
  world.Step(32, dt);
  EXPECT_EQ(o->transform().Position().y, 1.0f);
  EXPECT_EQ(Swooshes(), 2);
  world.Step(16, dt);
  EXPECT_EQ(Swooshes(), 2);
}

// Runs a position swing and two rotation swings through the same timing checks: each has to stay
// on its amplitude's side of rest and sound once per swing.
TEST_F(Oscillators, NegativeAmplitudesMirrorTheSwingAndStillSwooshOncePerSwing) {
  enum class Kind { Position, Rotation };
  struct Case {
    Kind kind;
    float amplitude;
  };
  const Case cases[] = {{Kind::Position, -2}, {Kind::Rotation, 45}, {Kind::Rotation, -45}};
  // With the rest pose turned a quarter about y, the object's own x axis no longer matches the
  // world's, so a swing about the world axis would show up as off-axis turn.
  const Quat rest = FromEuler({0, 90, 0});
  const Vec3 axis(1, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.kind == Kind::Position ? "position " : "rotation ") << c.amplitude);
    SceneObject* o = Make("Swinger");
    o->transform().SetRotation(rest);
    o->AddComponent<AudioSource>();
    if (c.kind == Kind::Position) {
      auto* osc = o->AddComponent<OscillatePosition>();
      osc->moveDistance = c.amplitude;
      osc->swooshClip = SoundClips::Get("swoosh");
    } else {
      auto* osc = o->AddComponent<OscillateRotation>();
      osc->rotationAxis = axis;
      osc->rotationAngle = c.amplitude;
      osc->swooshClip = SoundClips::Get("swoosh");
    }
    // Voices from earlier cases stay in the count even when finished, so each case compares
    // against its own starting number.
    const int before = Swooshes();
    world.Step(1);
    std::vector<float> shown;
    for (int i = 0; i < 200; ++i) {
      world.Step(1);
      // Stays 0 for the position case, where TurnAbout is not called.
      float offAxis = 0;
      shown.push_back(c.kind == Kind::Position ? o->transform().Position().y
                                               : TurnAbout(rest, o->transform().Rotation(), axis, &offAxis));
      EXPECT_LT(offAxis, 1e-5f);
    }
    // Scales with the swing: 0.002 units for a distance of 2, and 0.045 degrees for an angle of
    // 45.
    const float tolerance = std::abs(c.amplitude) * 1e-3f;
    EXPECT_NEAR(shown[24], c.amplitude / 2, tolerance);
    EXPECT_NEAR(shown[49], c.amplitude, tolerance);
    EXPECT_NEAR(shown[99], 0, tolerance);
    // The product of value and amplitude is negative only when the two have opposite signs, so one
    // check serves both swing directions.
    for (float v : shown) EXPECT_GE(v * c.amplitude, -1e-6f) << "swung to the wrong side";
    EXPECT_EQ(Swooshes() - before, 4);  // four swings in four seconds
    world.Destroy(o);
    world.Step(1);
  }
}

TEST_F(Oscillators, WithoutASourceOrAClipTheSwingIsTheSameAndSilent) {
  struct Case {
    bool source, clip;
    int swooshes;
  };
  // A swoosh needs both the source and the clip; lacking either must neither disturb the motion
  // nor make a sound.
  const Case cases[] = {{true, true, 1}, {true, false, 0}, {false, true, 0}, {false, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "source " << c.source << ", clip " << c.clip);
    SceneObject* o = Make("Slider");
    if (c.source) o->AddComponent<AudioSource>();
    auto* osc = o->AddComponent<OscillatePosition>();
    if (c.clip) osc->swooshClip = SoundClips::Get("swoosh");
    const int before = Swooshes();
    // The start frame plus 25 frames of 0.02 s: the middle of the first swing, where the one
    // swoosh is due.
    world.Step(26);
    EXPECT_NEAR(o->transform().Position().y, 1, 1e-3f);
    EXPECT_EQ(Swooshes() - before, c.swooshes);
    world.Destroy(o);
    world.Step(1);
  }
}

TEST_F(Oscillators, RandomDelayHoldsOnlyTheFirstSwing) {
  // A fixed seed makes the drawn delay, and so the whole timing below, repeatable.
  world.random().Seed(7);
  SceneObject* o = Make("Slider");
  auto* osc = o->AddComponent<OscillatePosition>();
  osc->useRandomDelay = true;
  osc->maxRandomDelay = 1;
  world.Step(1);
  // The wait must exceed five frames for the last check to mean anything: a second wait that long
  // would leave the slider near 0.5 instead of 1.
  ASSERT_GT(osc->randomDelay, 0.1f);
  ASSERT_LE(osc->randomDelay, 1.0f);
  // Rounded up to whole frames: a delay of 0.35 s is 17.5 frames, so 18, and after 17 of them
  // (0.34 s) the slider must still be at rest.
  const int waitFrames = static_cast<int>(std::ceil(osc->randomDelay / kFrame));
  world.Step(waitFrames - 1);
  EXPECT_NEAR(o->transform().Position().y, 0, 1e-3f) << "moved before its wait was over";
  // From here the cycle is the plain one: the swing peaks a second later, and the next
  // outward swing follows the way back without a new wait.
  world.Step(1 + 50);
  EXPECT_NEAR(o->transform().Position().y, 2, 0.02f);
  world.Step(51 + 25);
  // In mid-swing the slider covers about 0.12 units a frame (2 units * 3 per second * 0.02 s), so
  // the margin of 0.15 allows for being roughly one frame out.
  EXPECT_NEAR(o->transform().Position().y, 1, 0.15f);
}

// What a rotation trace shows: runs of still, turning out (growing angle) and turning back.
enum class Move { Still, Out, Back };
// One run of the same movement and how long it lasted.
struct Phase {
  Move move;
  float seconds;
};

// Expects one angle per frame of kFrame. The first pass groups equal movements into runs; the
// second drops one-frame stops and joins what they separated.
std::vector<Phase> PhasesOf(const std::vector<float>& angles) {
  std::vector<Phase> runs;
  for (size_t i = 1; i < angles.size(); ++i) {
    float d = angles[i] - angles[i - 1];
    // Changes of up to 1e-4 count as still, which hides rounding noise. Even the slow first frame
    // of a 45 degree swing turns more: 45 * 4 * 0.02³ is about 0.0014.
    Move m = d > 1e-4f ? Move::Out : d < -1e-4f ? Move::Back : Move::Still;
    if (!runs.empty() && runs.back().move == m) {
      runs.back().seconds += kFrame;
    } else {
      runs.push_back({m, kFrame});
    }
  }
  // A swing's first frame shows it still at its end: a one-frame stop is no pause.
  std::vector<Phase> merged;
  for (const Phase& r : runs) {
    if (r.move == Move::Still && r.seconds < 1.5f * kFrame) continue;
    // Dropping a stop can bring two runs of the same movement together, so they are added up here
    // instead of being listed twice.
    if (!merged.empty() && merged.back().move == r.move) {
      merged.back().seconds += r.seconds;
    } else {
      merged.push_back(r);
    }
  }
  return merged;
}

TEST_F(Oscillators, FixedRotationKeepsItsBeatWithAndWithoutTheStartDelay) {
  struct Case {
    bool useStartDelay;
    std::vector<Phase> expected;  // from the start frame on, the last run left open
  };
  // With the start delay, the first way back follows the first way out without a pause, and the
  // 0.2 s pauses begin after that. Without it, a pause follows every swing from the first on.
  const Case cases[] = {
      {true,
       {{Move::Still, 0.5f},
        {Move::Out, 1},
        {Move::Back, 1},
        {Move::Still, 0.2f},
        {Move::Out, 1},
        {Move::Still, 0.2f},
        {Move::Back, 1},
        {Move::Still, 0.2f}}},
      {false,
       {{Move::Out, 1},
        {Move::Still, 0.2f},
        {Move::Back, 1},
        {Move::Still, 0.2f},
        {Move::Out, 1},
        {Move::Still, 0.2f},
        {Move::Back, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.useStartDelay ? "with start delay" : "without start delay");
    SceneObject* o = Make("Gate");
    auto* osc = o->AddComponent<OscillateRotationFixed>();
    osc->useStartDelay = c.useStartDelay;
    // The leading 0 is the rest pose, so the first difference covers the start frame.
    std::vector<float> angles{0};
    // 340 frames are 6.8 s, beyond the 5.1 s and 5.6 s that the two expected lists add up to, so
    // the last run compared is not cut short.
    for (int i = 0; i < 340; ++i) {
      world.Step(1);
      angles.push_back(TurnAbout(Identity(), o->transform().Rotation(), Vec3(0, 1, 0)));
    }
    std::vector<Phase> runs = PhasesOf(angles);
    ASSERT_GE(runs.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(runs[i].move, c.expected[i].move) << "run " << i;
      EXPECT_NEAR(runs[i].seconds, c.expected[i].seconds, 0.05f) << "run " << i;
    }
    // Across the whole trace the gate reaches its full 45 degrees without overshooting, and does
    // not swing below rest.
    EXPECT_NEAR(*std::max_element(angles.begin(), angles.end()), 45, 1e-3f);
    EXPECT_GE(*std::min_element(angles.begin(), angles.end()), -1e-3f);
    world.Destroy(o);
    world.Step(1);
  }
}

TEST_F(Oscillators, ScaleWithDefaultsPulsesToAboutOnePointFiveSevenSevenEveryTwoSeconds) {
  SceneObject* o = Make("Pulse");
  o->AddComponent<OscillateScale>();
  world.Step(1);
  std::vector<Vec3> scales;
  for (int i = 0; i < 220; ++i) {
    world.Step(1);
    scales.push_back(o->transform().LocalScale());
  }
  // The default axis (1, 1, 1) has a unit length share of 1/√3, about 0.577, on each axis, so a
  // factor of 2 peaks at about 1.577 per axis and not at 2.
  const float peak = 1 + 1 / std::sqrt(3.0f);
  // Finds the highest or lowest scale between two times in seconds and checks on the way that all
  // three axes agree. The end must stay within the 220 recorded frames, 4.4 s.
  auto extreme = [&](float from, float to, bool highest) {
    float best = highest ? -1e9f : 1e9f;
    for (int i = static_cast<int>(from / kFrame); i < static_cast<int>(to / kFrame); ++i) {
      EXPECT_FLOAT_EQ(scales[i].x, scales[i].y);
      EXPECT_FLOAT_EQ(scales[i].x, scales[i].z);
      best = highest ? std::max(best, scales[i].x) : std::min(best, scales[i].x);
    }
    return best;
  };
  EXPECT_NEAR(scales[49].x, peak, 1e-3f);  // 1 s
  EXPECT_NEAR(scales[99].x, 1, 1e-3f);     // 2 s
  // Later turns are looked for in a window, so the test does not depend on the exact frame in
  // which the pulse turns.
  EXPECT_NEAR(extreme(2.8f, 3.2f, true), peak, 1e-3f);
  EXPECT_NEAR(extreme(3.8f, 4.3f, false), 1, 1e-3f);
  EXPECT_LE(extreme(0, 4.3f, true), peak + 1e-5f);
}

TEST_F(Oscillators, ANonPositiveDurationLeavesTheObstacleAtRestWithAWarning) {
  // Created before the first step so that it catches a warning given at the start.
  LogCapture log;
  SceneObject* o = Make("Slider", Vec3(0, 1, 0));
  auto* osc = o->AddComponent<OscillatePosition>();
  osc->duration = 0;
  world.Step(20);
  EXPECT_EQ(o->transform().Position(), Vec3(0, 1, 0));
  // Exactly one warning in 20 frames: the duration is reported once, not every frame.
  EXPECT_EQ(log.Count(LogLevel::Warning, "'Slider': duration 0 is not above 0"), 1);
}

}  // namespace
}  // namespace obstacletest
