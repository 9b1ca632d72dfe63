// The chase camera on the shipped play scene: a ship that drops off the track stays in the
// picture all the way down to the failure height, and the explosion is in view where it went.
#include <gtest/gtest.h>

#include "platform/audio/AudioService.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "play/PlayerMovement.h"
#include "state/PrefKeys.h"
#include "support/GameWorld.h"

using namespace platform;

namespace {

bool InPicture(const Camera& camera, Vec3 world, float margin) {
  Vec3 s = camera.WorldToScreenPoint(world);
  Vec2 size = camera.ScreenSize();
  return s.z > 0 && s.x > margin * size.x && s.x < (1 - margin) * size.x && s.y > margin * size.y &&
         s.y < (1 - margin) * size.y;
}

TEST(ChaseCamera, KeepsAFallingShipInViewDownToTheFailure) {
  Screen::Set(540, 960);
  testsupport::GameWorld game;
  game->AddService(std::make_unique<Input>());
  game->AddService(std::make_unique<PhysicsWorld>());
  game->AddService(std::make_unique<AudioService>(std::make_unique<SilentAudioBackend>()));
  struct Case {
    int galaxy;
    bool steerOff;
  } cases[] = {{0, false}, {2, false}, {1, true}};
  for (const Case& c : cases) {
    platform::Prefs(*game).SetInt(game::keys::kSelectedGalaxyIndex, c.galaxy);
    platform::Prefs(*game).SetInt(game::keys::kSelectedLevelIndex, 0);
    game->scenes().LoadNow("Gameplay2.0");
    game->Step(1);
    SceneObject* carrier = game->Find("ShipCarrier");
    Camera* camera = game->FindFirstActive<Camera>();
    // Steered off the start platform's side, or past its end (it ends at z 6) with nothing below.
    if (c.steerOff) {
      game->GetService<Input>()->SetAxisOverride("Horizontal", 1);
    } else {
      carrier->transform().SetPosition(Vec3(0, 0.02f, 6.6f));
      // Clear of the next platform: the ship falls into the gap and on down.
      for (SceneObject* o : game->AllObjects()) {
        if (o->ActiveInHierarchy() && o->name.rfind("Platform", 0) == 0 && o->name != "Platform0") o->SetActive(false);
      }
    }
    LogCapture log;
    int frames = 0;
    while (carrier->ActiveSelf() && frames < 300) {
      game->Step(1);
      ++frames;
      if (!carrier->ActiveSelf()) break;
      Vec3 ship = carrier->transform().Position() + Vec3(0, 0.25f, 0);
      ASSERT_TRUE(InPicture(*camera, ship, 0.02f))
          << "galaxy " << c.galaxy << ": lost from view at height " << ship.y << " after " << frames << " frames";
    }
    game->GetService<Input>()->ClearAxisOverride("Horizontal");
    EXPECT_EQ(log.Count("Level Failed!"), 1) << "the fall ends in the failure, as before";
    SceneObject* explosion = nullptr;
    for (SceneObject* o : game->AllObjects()) {
      if (o->name == "Explosion") explosion = o;
    }
    ASSERT_NE(explosion, nullptr);
    EXPECT_TRUE(InPicture(*camera, explosion->transform().Position(), 0.02f)) << "the explosion is seen";
  }
}

}  // namespace
