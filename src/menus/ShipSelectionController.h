// The ship panel of level selection: one ship model at a time turning on the ship anchor, with
// its name; previous and next page through the ships with a shrink-and-grow change; the colour
// buttons, painted with the ship's swatches, repaint the model. Select stores the ship and colour
// for the play scene and moves on to the galaxy panel; back returns to the main menu.
#pragma once

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "play/ShipColorData.h"

namespace game {

class ShipSelectionController : public platform::Component {
 public:
  // The same ships and colour records, in the same order, as the play scene's.
  std::vector<platform::TemplateRef> shipTemplates;
  std::vector<ShipColorData> shipsColorData;
  platform::Handle<platform::Button> previousButton;
  platform::Handle<platform::Button> nextButton;
  platform::Handle<platform::Button> selectButton;
  platform::Handle<platform::Text> shipNameText;
  platform::Handle<platform::SceneObject> galaxySelectionPanel;
  platform::Handle<platform::SceneObject> shipSelectionPanel;
  std::vector<platform::Handle<platform::Button>> colorButtons;
  // Optional marks, one per colour button, shown on the chosen colour's button so the choice
  // does not rest on colour alone.
  std::vector<platform::Handle<platform::SceneObject>> colorSelectedMarks;
  platform::Handle<platform::SceneObject> shipAnchor;
  float transitionDuration = 0.5f;
  float idleRotationSpeed = 30;
  platform::ClipRef buttonClick;

  int currentShipIndex = 0;
  platform::Handle<platform::SceneObject> currentShipInstance;
  bool isTransitioning = false;
  int selectedColorIndex = 0;

  void Start() override;
  void Update() override;

  void OnPreviousClicked();
  void OnNextClicked();
  void OnSelectClicked();
  void OnColorButtonClicked(int colorIndex);
  void onShipSelectionBackButtonClicked();

  void InstantiateShip(int index);
  void ApplySelectedColor(int colorIndex);
  void UpdateColorButtons(int shipIndex);
  void UpdateButtonStates();

  static void Describe(platform::TypeBuilder<ShipSelectionController>& t);

 private:
  platform::Routine SwitchShipRoutine(int newIndex);
  platform::Routine ScaleShip(platform::Handle<platform::SceneObject> target, float startScale, float endScale);
  void UpdateColorMarks();
  int ShipCount() const { return static_cast<int>(shipTemplates.size()); }
};

}  // namespace game
