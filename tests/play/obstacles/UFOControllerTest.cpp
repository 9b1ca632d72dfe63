// The UFO flyer: in to the centre, a few wander points in the box far ahead, out through the
// exit and gone; banking toward its motion but never turning about the vertical.
#include <vector>

#include "ObstacleTestWorld.h"
#include "play/obstacles/UFOController.h"

namespace obstacletest {
namespace {

using game::UFOController;
using game::UFOState;

class UFOFlight : public ObstacleTest {
 protected:
  struct Frame {
    Vec3 position;
    UFOState state;
    int visited;
  };
  // Flies until the flyer's object is gone (or `maxFrames`), one record per frame.
  std::vector<Frame> Fly(UFOController* ufo, int maxFrames = 8000) {
    Handle<SceneObject> object(&ufo->object());
    std::vector<Frame> frames;
    for (int i = 0; i < maxFrames && object; ++i) {
      world.Step(1);
      if (!object) break;
      frames.push_back({ufo->transform().Position(), ufo->currentState, ufo->positionsVisited});
    }
    return frames;
  }
};

TEST_F(UFOFlight, WithDefaultsItEntersWandersThreePointsInTheBoxLeavesAndIsRemoved) {
  world.random().Seed(2024);
  SceneObject* o = Make("UFO", Vec3(40, 40, 40));
  Handle<SceneObject> object(o);
  auto* ufo = o->AddComponent<UFOController>();
  std::vector<Frame> frames = Fly(ufo);
  EXPECT_FALSE(object) << "still there after " << frames.size() << " frames";
  ASSERT_GT(frames.size(), 300u);

  // Placed at the entry point at start-up, it is one 0.1 step below it after the first frame.
  EXPECT_NEAR(glm::length(frames[0].position - Vec3(0, 11.9f, 0)), 0, 1e-4f);
  std::vector<Vec3> wanderPoints;
  int enteringFrames = 1;
  for (size_t i = 1; i < frames.size(); ++i) {
    const Frame& a = frames[i - 1];
    const Frame& b = frames[i];
    float step = glm::length(b.position - a.position);
    float speed = a.state == UFOState::Wandering ? 3 : 5;
    EXPECT_LE(step, speed * kFrame + 1e-4f) << "frame " << i;
    if (b.visited == a.visited && b.state == a.state) {
      EXPECT_NEAR(step, speed * kFrame, 1e-4f) << "frame " << i;
    }
    if (b.state == UFOState::Entering) ++enteringFrames;
    if (b.visited != a.visited) {
      EXPECT_EQ(b.visited, a.visited + 1);
      wanderPoints.push_back(b.position);
    }
    EXPECT_GE(static_cast<int>(b.state), static_cast<int>(a.state)) << "there is no way back";
  }
  // 24 units at 5 units a second.
  EXPECT_NEAR(enteringFrames * kFrame, 4.8f, 0.05f);
  ASSERT_EQ(wanderPoints.size(), 3u);
  for (const Vec3& p : wanderPoints) {
    EXPECT_TRUE(p.x >= -1.5f && p.x <= 1.5f && p.y >= 3 && p.y <= 9 && p.z >= 80 && p.z <= 100)
        << p.x << ", " << p.y << ", " << p.z;
  }
  EXPECT_NE(wanderPoints[0], wanderPoints[1]);
  EXPECT_EQ(frames.back().state, UFOState::Exiting);
  EXPECT_LT(glm::length(frames.back().position - Vec3(0, -12, 0)), 0.2f);  // one frame short of it
}

TEST_F(UFOFlight, FewerThanTwoWanderPointsAskedMeansLeavingAfterTheFirst) {
  for (int minimum : {1, 0, -2}) {
    SCOPED_TRACE(::testing::Message() << "minimumWanderingPositions " << minimum);
    auto* ufo = Make("UFO")->AddComponent<UFOController>();
    ufo->minimumWanderingPositions = minimum;
    std::vector<Frame> frames = Fly(ufo);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().visited, 1);
    EXPECT_EQ(frames.back().state, UFOState::Exiting);
    EXPECT_LT(glm::length(frames.back().position - Vec3(0, -12, 0)), 0.2f);  // one frame short of it
  }
}

TEST_F(UFOFlight, ItBanksTowardItsMotionButNeverTurnsAboutTheVertical) {
  struct Case {
    const char* name;
    Vec3 direction;
    float tiltAmount;
    Vec3 settledEuler;  // degrees about x, y, z
  };
  const Case cases[] = {
      {"along z", {0, 0, 1}, 15, {0, 0, 0}},      {"up", {0, 1, 0}, 15, {15, 0, 0}},
      {"up, steeper", {0, 1, 0}, 30, {30, 0, 0}}, {"down", {0, -1, 0}, 15, {-15, 0, 0}},
      {"right", {1, 0, 0}, 15, {0, 0, -15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* ufo = Make("UFO")->AddComponent<UFOController>();
    ufo->entryPoint = Vec3(0);
    ufo->centerPosition = c.direction * 50.0f;
    ufo->tiltAmount = c.tiltAmount;
    const Quat settled = FromEuler(c.settledEuler);
    for (int i = 0; i < 150; ++i) {
      world.Step(1);
      Quat q = ufo->transform().Rotation();
      // Yaw would turn the nose (+z) sideways; banking only tips it up or down or rolls it.
      Vec3 nose = q * kForward;
      EXPECT_NEAR(nose.x, 0, 1e-5f);
      if (c.settledEuler == Vec3(0)) {
        EXPECT_LT(AngleBetween(q, Identity()), 1e-3f);
      }
    }
    EXPECT_LT(AngleBetween(ufo->transform().Rotation(), settled), 0.01f);
    EXPECT_EQ(ufo->currentState, UFOState::Entering);
    world.Destroy(&ufo->object());
  }
}

}  // namespace
}  // namespace obstacletest
