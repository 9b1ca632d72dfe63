// Placing the chosen ship in its colour on the carrier.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/MeshRenderer.h"
#include "play/GameplayManager.h"
#include "play/PlayerMovement.h"
#include "state/PrefKeys.h"
#include "support/GameWorld.h"

using namespace platform;

namespace {

// Builds a small play scene by hand, with a carrier, a manager, ship templates and colour lists,
// then runs one frame and looks at which ship the manager hung on the carrier. The stored choice
// travels from preferences through the manager to the model, the hull's material and the movement
// component. Preferences and the manager's fields are all filled in before the first step, since
// the placed model is looked for straight after it. The last test leaves lists empty and counts
// the warnings instead.
struct Placement {
  int ship, colour;
  const char* expectedShip;
  int expectedColour;
};

class ShipPlacement : public ::testing::TestWithParam<Placement> {};

TEST_P(ShipPlacement, ClampsTheStoredChoice) {
  const Placement& p = GetParam();
  testsupport::GameWorld game;
  game->scenes().NewEmptyScene("Gameplay2.0");
  platform::Prefs(*game).SetInt(game::keys::kSelectedShipIndex, p.ship);
  platform::Prefs(*game).SetInt(game::keys::kSelectedColorIndex, p.colour);
  SceneObject* carrier = game->CreateObject("Carrier");
  auto* movement = carrier->AddComponent<game::PlayerMovement>();
  auto* manager = game->CreateObject("Manager")->AddComponent<game::GameplayManager>();
  manager->planeObject = carrier;
  // Each pass adds one template and one colour list, so the same index names a ship and its
  // colours.
  for (const char* name : {"A", "B", "C"}) {
    manager->shipTemplates.push_back(Templates::FromJson(
        name,
        Json{{"name", name},
             {"children",
              Json::array({Json{{"name", "Hull"},
                                {"components", Json::array({Json{{"type", "MeshRenderer"}, {"mesh", "box"}}})}}})}}));
    game::ShipColorData colours;
    for (const char* c : {"#ff0000", "#00ff00"}) {
      colours.colorMaterials.push_back(Materials::FromJson(Json{{"color", c}}));
    }
    manager->shipsColorData.push_back(colours);
  }
  game->Step(1);
  ASSERT_TRUE(manager->currentShipModel);
  EXPECT_EQ(manager->currentShipModel->name, p.expectedShip);
  EXPECT_EQ(manager->currentShipModel->Parent(), carrier);
  // The ground probe starts at the model and reaches 1.1 down, so this offset of 0.5 leaves it 0.6
  // below the carrier.
  EXPECT_EQ(manager->currentShipModel->transform().LocalPosition(), Vec3(0, 0.5f, 0));
  EXPECT_EQ(movement->childPlayerObject.Get(), manager->currentShipModel.Get());
  // The names follow list order, so the letter gives the index: 'C' - 'A' = 2.
  size_t shipIndex = static_cast<size_t>(p.expectedShip[0] - 'A');
  auto* hull = manager->currentShipModel->GetComponentInChildren<MeshRenderer>();
  EXPECT_EQ(hull->SharedMaterial(),
            manager->shipsColorData[shipIndex].colorMaterials[static_cast<size_t>(p.expectedColour)]);
  EXPECT_FLOAT_EQ(game->TimeScale(), 1.0f);
}

// With three ships and two colours, stored 7 and -1 become ship 2 and colour 0, 1 and 1 stay as
// they are, and -2 and 9 become ship 0 and colour 1.
INSTANTIATE_TEST_SUITE_P(StoredIndices, ShipPlacement,
                         ::testing::Values(Placement{7, -1, "C", 0}, Placement{1, 1, "B", 1},
                                           Placement{-2, 9, "A", 1}));

TEST(ShipPlacementWarnings, MissingTemplatesOrColoursAreReported) {
  testsupport::GameWorld game;
  game->scenes().NewEmptyScene("Gameplay2.0");
  auto* manager = game->CreateObject("Manager")->AddComponent<game::GameplayManager>();
  manager->planeObject = game->CreateObject("Carrier");
  LogCapture log;
  game->Step(1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "no ship templates"), 1);
  EXPECT_FALSE(manager->currentShipModel);

  // This manager has a template but no colours: the ship is still placed, and only the colouring
  // is given up with a warning.
  auto* second = game->CreateObject("Manager2")->AddComponent<game::GameplayManager>();
  second->planeObject = game->CreateObject("Carrier2");
  second->shipTemplates.push_back(Templates::FromJson("T", Json{{"name", "T"}}));
  game->Step(1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "No ShipColorData assigned or invalid length. Unable to apply color variant."),
            1);
  EXPECT_TRUE(second->currentShipModel);
}

}  // namespace
