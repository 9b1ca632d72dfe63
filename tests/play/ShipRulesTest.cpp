// The ship's own rules on the shipped play scene: what the ground probe counts as floor, jumps
// only from floor, the first touch alone jumping, and a wall contact failing the level once.
#include <gtest/gtest.h>

#include "monetisation/CommonFunctions.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/net/HttpClient.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/PlayerMovement.h"
#include "state/PrefKeys.h"
#include "support/GameWorld.h"
#include "support/RecordedEvents.h"

using namespace platform;
using game::PlayerMovement;

namespace {

class ShipRules : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<SilentAudioBackend>();
    silent = backend.get();
    input = game->AddService(std::make_unique<Input>());
    game->AddService(std::make_unique<PhysicsWorld>());
    game->AddService(std::make_unique<AudioService>(std::move(backend)));
    game->AddService(std::make_unique<AnalyticsService>(dir.path + "/analytics.db", "", http));
    platform::Prefs(*game).SetInt(game::keys::kSelectedGalaxyIndex, 0);
    platform::Prefs(*game).SetInt(game::keys::kSelectedLevelIndex, 0);
    game->scenes().LoadNow("Gameplay2.0");
    game->Step(1);
    movement = game->FindFirstActive<PlayerMovement>();
    carrier = game->Find("ShipCarrier");
    body = carrier->GetComponent<RigidBody>();
  }
  // A box standing far from the level, its top at height 0 under the carrier's spot above it.
  SceneObject* Block(const std::string& name, Vec3 centre, Vec3 size, const std::string& layer,
                     const std::string& tag) {
    SceneObject* o = game->CreateObject(name);
    o->transform().SetPosition(centre);
    o->tag = tag;
    o->SetLayer(Registry::Get().LayerIndex(layer));
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
  }
  // Holds the ship still over `spot` (forward speed 0) and lets the probe look again.
  void HoldAt(Vec3 spot) {
    movement->moveSpeed = 0;
    carrier->transform().SetPosition(spot);
    body->SetVelocity(Vec3(0));
    game->Step(1);
    carrier->transform().SetPosition(spot);
    body->SetVelocity(Vec3(0));
  }
  int Jumps() const {
    int n = 0;
    for (const auto& v : silent->Voices()) n += v.clipName == "jump";
    return n;
  }
  void Touch(int finger, TouchPhase phase) { input->InjectTouch(finger, phase, Vec2(270, 700)); }
  int EventsWith(const std::string& text) { return testsupport::CountEventsWith(dir.path + "/analytics.db", text); }

  testsupport::TempDir dir;
  HttpClient http;
  testsupport::GameWorld game;
  SilentAudioBackend* silent = nullptr;
  Input* input = nullptr;
  PlayerMovement* movement = nullptr;
  SceneObject* carrier = nullptr;
  RigidBody* body = nullptr;
};

TEST_F(ShipRules, TheGroundProbeCountsOnlyTaggedFloorOnTheFloorLayers) {
  struct Case {
    const char* what;
    const char* layer;
    const char* tag;
    float top;  // of the block, below the carrier's spot at height 0
    bool grounded;
  } cases[] = {
      {"floor", "Floor", "floor", 0, true},
      {"a floor layer block without the tag", "Floor", "", 0, false},
      {"a tagged block outside the floor layers", "Default", "floor", 0, false},
      {"a tagged block on the wall layer", "Wall", "floor", 0, false},
      {"floor beyond the probe's reach", "Floor", "floor", -1.0f, false},
      {"floor just inside the probe's reach", "Floor", "floor", -0.5f, true},
  };
  float x = 100;
  for (const Case& c : cases) {
    // The probe starts at the ship model, 0.5 above the carrier, and reaches 1.1 down.
    Block(c.what, Vec3(x, c.top - 2, 0), Vec3(2, 4, 2), c.layer, c.tag);
    HoldAt(Vec3(x, 0.02f, 0));
    EXPECT_EQ(movement->grounded, c.grounded) << c.what;
    x += 10;
  }
}

TEST_F(ShipRules, AJumpTakesOffOnlyFromFloor) {
  // On the start platform: the jump replaces the vertical speed and plays its sound.
  HoldAt(Vec3(0, 0.02f, 0));
  ASSERT_TRUE(movement->grounded);
  body->SetVelocity(Vec3(0.5f, -1, 0));
  movement->Jump();
  EXPECT_EQ(body->Velocity(), Vec3(0.5f, 8, 0));
  EXPECT_EQ(Jumps(), 1);
  EXPECT_FALSE(movement->grounded) << "cleared by the jump until the next probe";

  // High over the platform: neither space nor a touch does anything.
  HoldAt(Vec3(0, 3, 0));
  ASSERT_FALSE(movement->grounded);
  input->InjectKey(Key::Space, true);
  Touch(0, TouchPhase::Began);
  game->Step(1);
  EXPECT_LT(body->Velocity().y, 1.0f) << "no take-off in the air";
  EXPECT_EQ(Jumps(), 1);
}

TEST_F(ShipRules, OnlyTheFirstTouchJumpsAndOnlyAsItBegins) {
  HoldAt(Vec3(0, 0.02f, 0));
  Touch(0, TouchPhase::Began);
  game->Step(1);
  EXPECT_EQ(Jumps(), 1) << "a touch beginning on floor jumps";
  HoldAt(Vec3(0, 0.02f, 0));
  game->Step(3);
  HoldAt(Vec3(0, 0.02f, 0));
  EXPECT_EQ(Jumps(), 1) << "holding it makes no further jump";

  // With the first finger still down, a second finger's touch is ignored.
  Touch(1, TouchPhase::Began);
  game->Step(1);
  EXPECT_EQ(Jumps(), 1) << "a touch other than the first does not jump";

  // Both lift; a new first touch jumps again.
  Touch(0, TouchPhase::Ended);
  Touch(1, TouchPhase::Ended);
  game->Step(2);
  HoldAt(Vec3(0, 0.02f, 0));
  Touch(2, TouchPhase::Began);
  game->Step(1);
  EXPECT_EQ(Jumps(), 2);
}

TEST_F(ShipRules, WallsFailTheLevelOnceAndOtherContactsNever) {
  LogCapture log;
  int breaksBefore = game::CommonFunctions::PacingPosition();
  // A block on an ordinary layer touching the ship's side does nothing.
  Block("Crate", Vec3(0.8f, 0.5f, 1), Vec3(1, 1, 1), "Default", "");
  game->Step(5);
  EXPECT_EQ(log.Count("Level Failed!"), 0);
  ASSERT_TRUE(carrier->ActiveSelf());

  // Wedged between two walls: two contacts begin in the same step, the level fails once.
  Vec3 at = carrier->transform().Position();
  Block("WallL", at + Vec3(-0.8f, 0.5f, 2), Vec3(1, 2, 1), "Wall", "");
  Block("WallR", at + Vec3(0.8f, 0.5f, 2), Vec3(1, 2, 1), "Wall", "");
  carrier->transform().SetPosition(at + Vec3(0, 0, 2));
  game->Step(1);
  EXPECT_EQ(log.Count("Level Failed!"), 1);
  EXPECT_FALSE(carrier->ActiveSelf());
  game->Step(60);
  int explosions = 0;
  for (SceneObject* o : game->AllObjects()) explosions += o->name == "Explosion";
  EXPECT_EQ(explosions, 1);
  EXPECT_EQ(log.Count("Level Failed!"), 1);
  EXPECT_EQ(EventsWith("progression fail \"Galaxy 0 Level 0\""), 1);
  EXPECT_EQ(game::CommonFunctions::PacingPosition(), (breaksBefore + 1) % 3) << "one interstitial break";
}

}  // namespace
