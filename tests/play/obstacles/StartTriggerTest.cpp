// The start line: its scan one frame after the start switches off the motion components on
// active objects only; the ship's first entry, and only the ship's, switches them on again.
#include "ObstacleTestWorld.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "play/obstacles/OscillateScale.h"
#include "play/obstacles/StartTrigger.h"

namespace obstacletest {
namespace {

using namespace game;

// Takes the start line through its life: the scan that switches motion components off, the wait,
// and the entry that switches them on again. Each test builds one motion component of each of six
// kinds, adds one or more start lines and steps the world twice, because the first step leaves
// everything running and the second performs the scan. Entries are made either by calling
// OnTriggerEnter with a tagged collider or by flying bodies through a real trigger volume.
// EnabledCount then tells the level's state: 6 when running, 0 when held.
constexpr const char* kActivated = "Start Trigger activated. Scripts are now enabled!";

class StartTriggers : public ObstacleTest {
 protected:
  // One motion component of each kind on active objects, in the scan's order.
  void BuildLevel() {
    position = Make("Slider")->AddComponent<OscillatePosition>();
    rotation = Make("Swinger")->AddComponent<OscillateRotation>();
    fixed = Make("Gate")->AddComponent<OscillateRotationFixed>();
    spinner = Make("Spinner")->AddComponent<RotationScript>();
    rotate = Make("Fan")->AddComponent<RotateObject>();
    ufo = Make("UFO")->AddComponent<UFOController>();
  }
  // Gathers the six through their common base so that EnabledCount can read one flag from each.
  // The pointers are null until BuildLevel has run, so a count taken earlier would dereference
  // null.
  std::vector<Component*> Held() const { return {position, rotation, fixed, spinner, rotate, ufo}; }
  int EnabledCount() const {
    int n = 0;
    for (Component* c : Held()) n += c->enabled();
    return n;
  }
  // Makes a collider to hand straight to OnTriggerEnter, so a test can choose the visitor's tag
  // without flying anything through a volume.
  Collider* Visitor(const std::string& tag) {
    SceneObject* o = Make(tag + "Visitor");
    o->tag = tag;
    return o->AddComponent<BoxCollider>();
  }

  OscillatePosition* position = nullptr;
  OscillateRotation* rotation = nullptr;
  OscillateRotationFixed* fixed = nullptr;
  RotationScript* spinner = nullptr;
  RotateObject* rotate = nullptr;
  UFOController* ufo = nullptr;
};

TEST_F(StartTriggers, TheScanOneFrameAfterTheStartHoldsOnlyComponentsOnActiveObjects) {
  BuildLevel();
  SceneObject* hiddenLevel = Make("Level 2");
  // Only the parent is switched off; the slider's own object and component stay on. The scan has
  // to judge activity through the hierarchy to leave this slider out.
  hiddenLevel->SetActive(false);
  auto* hidden = Make("Hidden slider", Vec3(0), &hiddenLevel->transform())->AddComponent<OscillatePosition>();
  auto* pulse = Make("Pulse")->AddComponent<OscillateScale>();
  SceneObject* offFan = Make("Switched-off fan");
  auto* offRotate = offFan->AddComponent<RotateObject>();
  // The component is off but its object is active, so the scan still lists it, after rotate in
  // scriptEArray, and the release will switch it on although it was off before the start.
  offRotate->SetEnabled(false);
  auto* trigger = Make("Start line")->AddComponent<StartTrigger>();

  world.Step(1);
  EXPECT_EQ(EnabledCount(), 6) << "the scan waits for the next frame";
  EXPECT_TRUE(trigger->scriptAArray.empty());
  world.Step(1);
  EXPECT_EQ(EnabledCount(), 0);
  EXPECT_TRUE(pulse->enabled()) << "the size pulse is not held";
  EXPECT_TRUE(hidden->enabled());
  EXPECT_EQ(trigger->scriptAArray, (std::vector<Handle<OscillatePosition>>{position}));
  EXPECT_EQ(trigger->scriptBArray, (std::vector<Handle<OscillateRotation>>{rotation}));
  EXPECT_EQ(trigger->scriptCArray, (std::vector<Handle<OscillateRotationFixed>>{fixed}));
  EXPECT_EQ(trigger->scriptDArray, (std::vector<Handle<RotationScript>>{spinner}));
  EXPECT_EQ(trigger->scriptEArray, (std::vector<Handle<RotateObject>>{rotate, offRotate}));
  EXPECT_EQ(trigger->scriptFArray, (std::vector<Handle<UFOController>>{ufo}));
  // The scan came after their own start-up and two frames of flight; held, the flyer hovers.
  EXPECT_NEAR(ufo->transform().Position().y, ufo->entryPoint.y - 0.2f, 1e-4f);
  // At 0.1 units a frame, fifty more frames would take a running flyer about 5 units further down,
  // so an unchanged height shows that switching the component off really stops the movement.
  world.Step(50);
  EXPECT_NEAR(ufo->transform().Position().y, ufo->entryPoint.y - 0.2f, 1e-4f);

  // Shown only after the scan, the hidden level's slider is the scene's business alone.
  hiddenLevel->SetActive(true);
  // Switched off by hand so that a release reaching it would show: it was on until now, and a flag
  // that is still false after the entry proves that the trigger does not hold it.
  hidden->SetEnabled(false);
  LogCapture log;
  trigger->OnTriggerEnter(*Visitor("Player"));
  EXPECT_EQ(EnabledCount(), 6);
  EXPECT_TRUE(offRotate->enabled()) << "found on an active object, so released with the rest";
  EXPECT_FALSE(hidden->enabled());
  EXPECT_EQ(log.Count(LogLevel::Info, kActivated), 1);
}

TEST_F(StartTriggers, FiresOnceAndOnlyForTheShip) {
  BuildLevel();
  auto* trigger = Make("Start line")->AddComponent<StartTrigger>();
  world.Step(2);
  LogCapture log;

  trigger->OnTriggerEnter(*Visitor("Untagged"));
  // The tag is matched with its case, so "player" is refused just as "Untagged" is, and neither
  // uses up the single firing.
  trigger->OnTriggerEnter(*Visitor("player"));
  EXPECT_FALSE(trigger->hasTriggered);
  EXPECT_EQ(EnabledCount(), 0);
  EXPECT_TRUE(log.Lines().empty());

  Collider* ship = Visitor("Player");
  trigger->OnTriggerEnter(*ship);
  EXPECT_TRUE(trigger->hasTriggered);
  EXPECT_EQ(EnabledCount(), 6);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text, kActivated);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);

  // A second entry changes nothing: what the scene switched off since stays off.
  rotate->SetEnabled(false);
  // The collider is the one accepted before, so only the trigger's own hasTriggered state can turn
  // it away. A second release would switch rotate back on and log a second line.
  trigger->OnTriggerEnter(*ship);
  EXPECT_FALSE(rotate->enabled());
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(StartTriggers, TheShipFlyingThroughTheVolumeSetsTheObstaclesGoing) {
  auto* physics = world.AddService(std::make_unique<PhysicsWorld>());
  physics->SetGravity(Vec3(0));
  BuildLevel();
  SceneObject* line = Make("Start line", Vec3(0, 0, 5));
  auto* volume = line->AddComponent<BoxCollider>();
  volume->SetTrigger(true);
  // Centred on z = 5 and 0.5 deep, the volume reaches from 4.75 to 5.25. A flyer at 10 units a
  // second moves 0.2 in a 0.02 s frame, so it cannot step over the volume between two frames.
  volume->SetSize(Vec3(10, 3, 0.5f));
  auto* trigger = line->AddComponent<StartTrigger>();
  // Each flyer starts at the origin and gets no velocity here, so the rock can wait there through
  // the two frames the scan needs.
  auto flyer = [&](const std::string& name, const std::string& tag) {
    SceneObject* o = Make(name, Vec3(0, 0, 0));
    o->tag = tag;
    o->AddComponent<BoxCollider>();
    auto* body = o->AddComponent<RigidBody>();
    body->useGravity = false;
    return body;
  };
  LogCapture log;
  RigidBody* rock = flyer("Rock", "Untagged");
  world.Step(2);
  ASSERT_EQ(EnabledCount(), 0);
  rock->SetVelocity(Vec3(0, 0, 10));
  // A hundred frames at 0.2 units cover about 20 units, so a z above 15 means the rock has passed
  // right through the volume, and a count still at 0 means its tag was refused.
  world.Step(100);
  EXPECT_GT(rock->transform().Position().z, 15);
  EXPECT_EQ(EnabledCount(), 0);

  // Made only after the rock has flown off, since both start at the same point and their colliders
  // would otherwise overlap.
  RigidBody* ship = flyer("Ship", "Player");
  ship->SetVelocity(Vec3(0, 0, 10));
  world.Step(100);
  EXPECT_GT(ship->transform().Position().z, 15);
  EXPECT_TRUE(trigger->hasTriggered);
  EXPECT_EQ(EnabledCount(), 6);
  EXPECT_EQ(log.Count(kActivated), 1);
  // Released at the ship's entry, over a second ago, the slider is out of its rest position.
  EXPECT_GT(position->transform().Position().y, 0.1f);
}

TEST_F(StartTriggers, EveryTriggerHoldsEverythingAndTheFirstEnteredReleasesIt) {
  BuildLevel();
  auto* first = Make("Start line A")->AddComponent<StartTrigger>();
  auto* second = Make("Start line B")->AddComponent<StartTrigger>();
  world.Step(2);
  EXPECT_EQ(EnabledCount(), 0);
  // Both triggers scan in the same frame, and each still lists the flyer, so a component that
  // another trigger has already switched off is not passed over.
  EXPECT_EQ(second->scriptFArray.size(), 1u);
  second->OnTriggerEnter(*Visitor("Player"));
  EXPECT_EQ(EnabledCount(), 6);
  // The release works on the components both triggers hold, not on the other trigger, whose own
  // firing is still unspent.
  EXPECT_FALSE(first->hasTriggered);
}

}  // namespace
}  // namespace obstacletest
