// Time scale 0 (paused, failed) stops every obstacle and decoration where it stands: nothing
// moves, no counter or wait advances, nothing swooshes; at time scale 1 they all go on.
#include <vector>

#include "ObstacleTestWorld.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/AnimationPlayer.h"
#include "platform/render/DeformableMesh.h"
#include "play/obstacles/BlendShapeAnimator.h"
#include "play/obstacles/OscillatePosition.h"
#include "play/obstacles/OscillateRotation.h"
#include "play/obstacles/OscillateRotationFixed.h"
#include "play/obstacles/OscillateScale.h"
#include "play/obstacles/RandomAnimationStart.h"
#include "play/obstacles/RotateObject.h"
#include "play/obstacles/RotationScript.h"
#include "play/obstacles/UFOController.h"

namespace obstacletest {
namespace {

using namespace game;

using Freezing = ObstacleTest;

// Freezes a world holding one of each obstacle motion at time scale 0, then lets it run at 1.
// Transforms are compared through snapshots of `Pose`, taken once frozen, again after a long wait
// and again after resuming. Timers, the animation time, the blend shape weight and the swoosh
// count are read directly, since a transform would not show them.
struct Pose {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};

TEST_F(Freezing, TimeScaleZeroHoldsEveryObstacleAndTheyResumeAtScaleOne) {
  std::vector<SceneObject*> movers;
  auto add = [&](const std::string& name) {
    // Each object stands one unit further along x, by its place in `movers`, and that order is
    // also the index into every snapshot.
    SceneObject* o = Make(name, Vec3(static_cast<float>(movers.size()), 0, 0));
    o->AddComponent<AudioSource>();
    movers.push_back(o);
    return o;
  };
  auto* slider = add("Slider")->AddComponent<OscillatePosition>();
  slider->useRandomDelay = true;
  slider->maxRandomDelay = 0.2f;
  slider->swooshClip = SoundClips::Get("swoosh");
  add("Swinger")->AddComponent<OscillateRotation>()->swooshClip = SoundClips::Get("swoosh");
  auto* gate = add("Gate")->AddComponent<OscillateRotationFixed>();
  gate->useStartDelay = true;
  gate->swooshClip = SoundClips::Get("swoosh");
  add("Pulse")->AddComponent<OscillateScale>();
  auto* fan = add("Fan")->AddComponent<RotateObject>();
  fan->rotationSpeed = 90;
  fan->rotationAxis = "y";
  auto* spinner = add("Spinner")->AddComponent<RotationScript>();
  spinner->enableStartDelay = true;
  spinner->startDelay = 0.1f;
  add("UFO")->AddComponent<UFOController>();
  SceneObject* drone = add("Drone");
  auto* player = drone->AddComponent<AnimationPlayer>();
  AnimationState hover;
  hover.name = "Hover";
  hover.tracks = {AnimationTrack{"", "position", {{0, Vec3(0)}, {1, Vec3(0, 1, 0)}}}};
  player->states = {hover};
  drone->AddComponent<RandomAnimationStart>()->titleAnim = "Hover";
  // Built with `Make` and kept out of `movers`: its motion is a blend shape weight, so a transform
  // snapshot would never see it resume.
  SceneObject* jelly = Make("Jelly");
  auto* mesh = jelly->AddComponent<DeformableMesh>();
  mesh->blendShapes = {BlendShape{"Breathe"}};
  mesh->weights = {20};
  jelly->AddComponent<BlendShapeAnimator>();

  // Set before the first step, so no frame runs at normal speed and the timers can be compared
  // with their exact starting values. The one frozen step lets first-frame work happen before the
  // baseline is taken.
  world.SetTimeScale(0);
  world.Step(1);
  auto snapshot = [&] {
    std::vector<Pose> poses;
    for (SceneObject* o : movers) {
      poses.push_back({o->transform().Position(), o->transform().Rotation(), o->transform().LocalScale()});
    }
    return poses;
  };
  const std::vector<Pose> frozen = snapshot();
  const float animationTime = player->NormalizedTime(0);
  // 300 frames would be 6 s of running time, far beyond the waits of 0.1 to 0.5 s used here, so a
  // wait that ignored the time scale would have run out.
  world.Step(300);
  const std::vector<Pose> later = snapshot();
  for (size_t i = 0; i < movers.size(); ++i) {
    SCOPED_TRACE(movers[i]->name);
    EXPECT_LT(glm::length(later[i].position - frozen[i].position), 1e-6f);
    EXPECT_LT(AngleBetween(later[i].rotation, frozen[i].rotation), 1e-3f);
    EXPECT_LT(glm::length(later[i].scale - frozen[i].scale), 1e-6f);
  }
  EXPECT_EQ(slider->timeElapsed, 0);
  // The full start delay of 0.5 s is still to go, so not even one frame was taken off it.
  EXPECT_EQ(gate->delayCounter, 0.5f);
  EXPECT_FALSE(spinner->canRotate);
  EXPECT_EQ(mesh->GetBlendShapeWeight(0), 20);
  EXPECT_EQ(player->NormalizedTime(0), animationTime);
  EXPECT_EQ(Swooshes(), 0);

  world.SetTimeScale(1);
  // 60 frames are 1.2 s, enough to outlast the gate's 0.5 s delay and leave it 0.7 s of movement.
  world.Step(60);
  const std::vector<Pose> moving = snapshot();
  for (size_t i = 0; i < movers.size(); ++i) {
    SCOPED_TRACE(movers[i]->name);
    // Adds distance, degrees and scale into one number, as each mover changes in its own way and
    // any one of them is enough to show that it resumed.
    float change = glm::length(moving[i].position - frozen[i].position) +
                   AngleBetween(moving[i].rotation, frozen[i].rotation) +
                   glm::length(moving[i].scale - frozen[i].scale);
    EXPECT_GT(change, 0.01f) << "did not resume";
  }
  EXPECT_GT(mesh->GetBlendShapeWeight(0), 20);
  EXPECT_GT(Swooshes(), 0);
}

}  // namespace
}  // namespace obstacletest
