// The ship panel of the shipped level selection scene: the model on the anchor, paging with the
// shrink-and-grow change, the colours, and select.
#include <gtest/gtest.h>

#include "menus/LevelSelectionTestWorld.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiImage.h"
#include "state/PrefKeys.h"

namespace {

using menutest::LevelSelectionWorld;
using platform::Vec3;

// Helpers for the model on show. They go through currentShipInstance on every call because a ship
// change destroys the old model and puts another in its place.
class ShipPanel : public LevelSelectionWorld {
 protected:
  float ModelScale() { return ships->currentShipInstance->transform().LocalScale().x; }
  std::string ModelMaterial() {
    return ships->currentShipInstance->GetComponentInChildren<platform::MeshRenderer>()->material->name;
  }
  // Presses Previous or Next and waits 60 frames, longer than the whole shrink and grow. A press
  // during a change is ignored, so consecutive calls rely on this wait.
  void Change(const char* which) {
    Click(std::string("Canvas/ShipPanel/") + which);
    Seconds(1.2);
    ASSERT_FALSE(ships->isTransitioning);
  }
};

TEST_F(ShipPanel, OpensOnTheFirstShipTurningOnTheAnchorWithItsNameAndSwatches) {
  // Stored before the first frame, when the panel starts, so the panel had the chance to read it.
  platform::Prefs(*game).SetInt(game::keys::kSelectedShipIndex, 2);
  Open();
  ASSERT_TRUE(ships->currentShipInstance);
  EXPECT_EQ(ships->currentShipIndex, 0) << "the panel opens on the first ship, whatever was stored";
  EXPECT_EQ(ships->currentShipInstance->Parent(), Object("ShipAnchor"));
  EXPECT_EQ(Object("Canvas/ShipPanel/ShipName")->GetComponent<platform::Text>()->text, "Dart");
  EXPECT_EQ(ModelMaterial(), ships->shipsColorData[0].colorMaterials[0]->name);
  for (int i = 0; i < 3; ++i) {
    platform::Color swatch = ships->shipsColorData[0].previewColors[static_cast<size_t>(i)];
    platform::Color shown =
        ships->colorButtons[static_cast<size_t>(i)]->object().GetComponent<platform::UiImage>()->color;
    EXPECT_EQ(shown, swatch) << "colour button " << i;
  }
  platform::Quat before = ships->currentShipInstance->transform().Rotation();
  Seconds(1);
  platform::Quat after = ships->currentShipInstance->transform().Rotation();
  float turned = glm::degrees(glm::angle(glm::inverse(before) * after));
  // The tolerance is one frame's turn: 30 degrees a second times 0.02 s is 0.6.
  EXPECT_NEAR(turned, 30, 0.6) << "idleRotationSpeed degrees a second";
}

TEST_F(ShipPanel, ButtonsAtTheEndsAndOneChangeForTwoQuickPresses) {
  Open();
  EXPECT_FALSE(ButtonAt("Canvas/ShipPanel/Previous").interactable);
  EXPECT_TRUE(ButtonAt("Canvas/ShipPanel/Next").interactable);
  // A handle tests false once its object is destroyed, so the old model can still be asked about
  // after the change; a raw pointer would dangle.
  platform::Handle<platform::SceneObject> first = ships->currentShipInstance;
  Click("Canvas/ShipPanel/Next");
  Frames(1);
  // Arrives one frame into the change and must be dropped, not queued: the index ends at 1, not 2.
  Click("Canvas/ShipPanel/Next");
  Seconds(0.2);
  EXPECT_NEAR(ModelScale(), 0.5f, 0.05f) << "half way through the shrink";
  Seconds(0.3);
  EXPECT_FALSE(first) << "the old model is gone after the shrink";
  EXPECT_LT(ModelScale(), 0.2f) << "the new one starts growing from nothing";
  // Brings the total since the first press to 56 frames, 1.12 s, by which time the new model has
  // its full size.
  Seconds(0.6);
  EXPECT_FLOAT_EQ(ModelScale(), 1.0f);
  EXPECT_EQ(ships->currentShipIndex, 1) << "the second press came during the change";
  EXPECT_EQ(Object("Canvas/ShipPanel/ShipName")->GetComponent<platform::Text>()->text, "Saucer");
  // Two full changes take the index from 1 to 3, the last ship, where Next is switched off.
  Change("Next");
  Change("Next");
  EXPECT_EQ(ships->currentShipIndex, 3);
  EXPECT_TRUE(ButtonAt("Canvas/ShipPanel/Previous").interactable);
  EXPECT_FALSE(ButtonAt("Canvas/ShipPanel/Next").interactable);
  // A click on a button that is not interactable does nothing, so no change begins.
  Click("Canvas/ShipPanel/Next");
  Frames(1);
  EXPECT_FALSE(ships->isTransitioning);
}

// The chosen colour is an index kept apart from the ship. Index 2 stays selected on a ship that
// has only colours 0 and 1, and Select stores it as it is, so code reading the stored pair must
// expect a colour the ship lacks.
TEST_F(ShipPanel, ColourIsKeptAcrossShipsWithFewerColoursAndSelectStoresBothAtOnce) {
  testsupport::TempDir dir;
  game->AddService(std::make_unique<platform::PreferenceStore>(dir.path + "/prefs.db"));
  Load();
  // The second ship with only two colours.
  auto& second = ships->shipsColorData[1];
  // Edited between Load and the first frame, so the panel already starts with the shortened lists.
  second.colorMaterials.resize(2);
  second.previewColors.resize(2);
  Frames(1);
  Click("Canvas/ShipPanel/Colour2");
  EXPECT_EQ(ModelMaterial(), ships->shipsColorData[0].colorMaterials[2]->name);
  EXPECT_TRUE(Shown("Canvas/ShipPanel/Colour2/Selected"));
  EXPECT_FALSE(Shown("Canvas/ShipPanel/Colour0/Selected"));
  // Taken while the first ship is shown, to prove later that the third button keeps that ship's
  // swatch.
  platform::Color third = ships->colorButtons[2]->object().GetComponent<platform::UiImage>()->color;
  Change("Next");
  EXPECT_EQ(ships->selectedColorIndex, 2);
  EXPECT_EQ(ModelMaterial(), "ship_hull") << "no third colour: the template's own material stays";
  EXPECT_EQ(ships->colorButtons[0]->object().GetComponent<platform::UiImage>()->color, second.previewColors[0]);
  EXPECT_EQ(ships->colorButtons[1]->object().GetComponent<platform::UiImage>()->color, second.previewColors[1]);
  EXPECT_EQ(ships->colorButtons[2]->object().GetComponent<platform::UiImage>()->color, third) << "left as it was";
  EXPECT_TRUE(ButtonAt("Canvas/ShipPanel/Colour2").interactable);

  Click("Canvas/ShipPanel/Select");
  // A second store opened on the same file sees only what has been written out, so this fails if
  // Select leaves the values in memory. The default of -1 tells a missing key from a stored 0. No
  // frame is stepped after the click, so saving and switching panels both happen within it.
  platform::PreferenceStore saved(dir.path + "/prefs.db");  // what is on disk now
  EXPECT_EQ(saved.GetInt(game::keys::kSelectedShipIndex, -1), 1);
  EXPECT_EQ(saved.GetInt(game::keys::kSelectedColorIndex, -1), 2);
  EXPECT_FALSE(Shown("ShipAnchor"));
  EXPECT_FALSE(Shown("Canvas/ShipPanel"));
  EXPECT_TRUE(Shown("Canvas/GalaxyPanel"));
}

TEST_F(ShipPanel, BackClicksAndLoadsTheMenu) {
  Open();
  Click("Canvas/ShipPanel/Back");
  // The click only requests the load; the scene changes during the next frame.
  EXPECT_TRUE(game->scenes().LoadPending());
  Frames(1);
  EXPECT_EQ(game->scenes().ActiveSceneName(), "Menu");
}

}  // namespace
