// A motion's forecast of its object is where the object then really is, frame by frame, for
// every motion the autopilot plans against, and a switched-off motion is forecast to hold still.
#include <functional>
#include <vector>

#include "ObstacleTestWorld.h"
#include "play/obstacles/OscillatePosition.h"
#include "play/obstacles/OscillateRotation.h"
#include "play/obstacles/OscillateRotationFixed.h"
#include "play/obstacles/RotateObject.h"
#include "play/obstacles/RotationScript.h"

namespace obstacletest {
namespace {

using game::Pose;
using game::PredictableMotion;

using Forecasts = ObstacleTest;

// Checks each motion's `Forecast` against the motion itself. A case's `add` puts a configured
// motion on a fresh object, the warm-up frames bring it to some point of its cycle, and the
// forecast is taken before the world steps on and each pose is compared with the real one. A
// second test covers a disabled motion and shows that forecasting leaves the live object alone.
struct Case {
  const char* name;
  std::function<PredictableMotion*(SceneObject*)> add;
  int warmUpFrames;  // frames run before the forecast, so it starts mid-swing or mid-pause
};

// The warm-ups suit the settings at 0.02 s a frame: 37 frames are 0.74 s into a 2.2 s swing, and 5
// frames are 0.1 s into a 0.7 s delay. Changing a duration or delay may move a case out of the
// phase its name gives.
const Case kCases[] = {
    {"slide with a random wait",
     [](SceneObject* o) {
       auto* m = o->AddComponent<game::OscillatePosition>();
       m->moveAxis = Vec3(1, 0, 0.5f);
       m->moveDistance = -2.5f;
       m->duration = 1.7f;
       m->useRandomDelay = true;
       return m;
     },
     3},
    {"swing mid-way",
     [](SceneObject* o) {
       auto* m = o->AddComponent<game::OscillateRotation>();
       m->rotationAxis = Vec3(0, 0, 1);
       m->rotationAngle = 100;
       m->duration = 2.2f;
       return m;
     },
     37},
    {"gate in its start delay",
     [](SceneObject* o) {
       auto* m = o->AddComponent<game::OscillateRotationFixed>();
       m->rotationAxis = Vec3(0, 0, 1);
       m->rotationAngle = -90;
       m->useStartDelay = true;
       m->delayBetweenOscillations = 0.7f;
       return m;
     },
     5},
    {"gate in a pause",
     [](SceneObject* o) {
       auto* m = o->AddComponent<game::OscillateRotationFixed>();
       m->delayBetweenOscillations = 0.5f;
       return m;
     },
     52},
    {"two-axis spinner",
     [](SceneObject* o) {
       auto* m = o->AddComponent<game::RotateObject>();
       m->rotationSpeed = 75;
       m->rotationAxis = "y";
       m->rotationAxis2 = "X";
       return m;
     },
     4},
    {"spinning bar",
     [](SceneObject* o) {
       auto* m = o->AddComponent<game::RotationScript>();
       m->rotationAxis = game::RotationAxis::Z;
       m->rotationSpeed = -120;
       return m;
     },
     9},
};

TEST_F(Forecasts, EveryMotionIsWhereItsForecastSaidFrameByFrame) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SceneObject* o = Make(c.name, Vec3(1, 2, 30));
    o->transform().SetEulerAngles(Vec3(10, 20, 0));
    PredictableMotion* motion = c.add(o);
    world.Step(c.warmUpFrames);

    // The vector's size sets how far the forecast looks: 150 frames are 3 s, long enough for the
    // 2.2 s swing to pass its end and turn back.
    std::vector<Pose> poses(150);
    motion->Forecast(kFrame, poses);
    for (size_t i = 0; i < poses.size(); ++i) {
      // The step comes before the comparison because `poses[0]` is the pose one frame after the
      // forecast, not the pose at the time of asking.
      world.Step(1);
      ASSERT_NEAR(glm::distance(poses[i].position, o->transform().Position()), 0, 1e-4f) << "frame " << i;
      ASSERT_NEAR(AngleBetween(poses[i].rotation, o->transform().Rotation()), 0, 0.15f) << "frame " << i;
    }
    world.Destroy(o);
    world.Step(1);
  }
}

TEST_F(Forecasts, ASwitchedOffMotionHoldsStillAndTheForecastMovesNothing) {
  SceneObject* o = Make("Gate", Vec3(0, 1, 12));
  auto* gate = o->AddComponent<game::OscillateRotationFixed>();
  world.Step(10);
  Quat before = o->transform().Rotation();
  float elapsed = gate->timeElapsed;

  std::vector<Pose> running(40);
  gate->Forecast(kFrame, running);
  // Shows that this gate would turn within the 40 frames, without which the hold-still check below
  // would prove nothing. The two checks after it require the forecast to leave the live timer and
  // rotation exactly as they were.
  EXPECT_GT(AngleBetween(running.back().rotation, before), 1.0f);
  EXPECT_EQ(gate->timeElapsed, elapsed);
  EXPECT_EQ(o->transform().Rotation(), before);

  gate->SetEnabled(false);
  std::vector<Pose> held(40);
  gate->Forecast(kFrame, held);
  // Compared without a tolerance: a disabled motion has to give back the object's present pose in
  // every entry.
  for (const Pose& p : held) {
    EXPECT_EQ(p.position, o->transform().Position());
    EXPECT_EQ(p.rotation, before);
  }
}

}  // namespace
}  // namespace obstacletest
