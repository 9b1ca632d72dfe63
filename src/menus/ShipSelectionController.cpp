/*
 * Shows one ship at a time and lets the player page, recolour and confirm. Paging runs as a
 * routine over several frames: it shrinks and destroys the old model, creates the next, grows it,
 * and then repaints it and the colour buttons. The isTransitioning flag keeps a second page change
 * and the idle turn out while that runs. Ship and colour live in fields while the player browses,
 * and reach the preferences only through the select button.
 */
#include "menus/ShipSelectionController.h"

#include <algorithm>

#include "menus/Panels.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiImage.h"
#include "state/MusicManager.h"
#include "state/PrefKeys.h"
#include "state/SceneNames.h"

namespace game {

using platform::Str;

void ShipSelectionController::Start() {
  if (previousButton) previousButton->onClick.Connect(this, [this] { OnPreviousClicked(); });
  if (nextButton) nextButton->onClick.Connect(this, [this] { OnNextClicked(); });
  if (selectButton) selectButton->onClick.Connect(this, [this] { OnSelectClicked(); });
  for (size_t i = 0; i < colorButtons.size(); ++i) {
    // The index i is captured by value, so each button keeps its own number after the loop ends.
    if (colorButtons[i])
      colorButtons[i]->onClick.Connect(this, [this, i] { OnColorButtonClicked(static_cast<int>(i)); });
  }
  // The model must exist before the colour is applied, because ApplySelectedColor does nothing
  // without one.
  InstantiateShip(currentShipIndex);
  ApplySelectedColor(selectedColorIndex);
  UpdateColorButtons(currentShipIndex);
  UpdateButtonStates();
}

void ShipSelectionController::Update() {
  if (isTransitioning || !currentShipInstance) return;
  currentShipInstance->transform().Rotate(platform::kUp, idleRotationSpeed * world().time().deltaTime);
}

// Does not remove an earlier model; the caller destroys that first. A bad index or an empty
// template slot leaves currentShipInstance unchanged.
void ShipSelectionController::InstantiateShip(int index) {
  if (index < 0 || index >= ShipCount() || !shipTemplates[static_cast<size_t>(index)]) return;
  const platform::Template& source = *shipTemplates[static_cast<size_t>(index)];
  platform::SceneObject* ship = world().Instantiate(source, shipAnchor ? &shipAnchor->transform() : nullptr);
  // Position and rotation are reset so the ship sits squarely on the anchor, whatever its template
  // holds.
  ship->transform().SetLocalPosition(platform::Vec3(0));
  ship->transform().SetLocalRotation(platform::Identity());
  currentShipInstance = ship;
  if (shipNameText) shipNameText->SetText(source.root.value("name", std::string()));
}

// Gives every mesh renderer of the model the same material. When the ship has no record, or its
// record has no such colour, the model keeps the materials it has.
void ShipSelectionController::ApplySelectedColor(int colorIndex) {
  if (!currentShipInstance || currentShipIndex < 0 || currentShipIndex >= static_cast<int>(shipsColorData.size()))
    return;
  const auto& materials = shipsColorData[static_cast<size_t>(currentShipIndex)].colorMaterials;
  if (colorIndex < 0 || colorIndex >= static_cast<int>(materials.size())) return;
  for (auto* renderer : currentShipInstance->GetComponentsInChildren<platform::MeshRenderer>()) {
    renderer->SetMaterial(materials[static_cast<size_t>(colorIndex)]);
  }
}

void ShipSelectionController::UpdateColorButtons(int shipIndex) {
  if (shipIndex < 0 || shipIndex >= static_cast<int>(shipsColorData.size())) return;
  const auto& swatches = shipsColorData[static_cast<size_t>(shipIndex)].previewColors;
  // The shorter list decides: with three swatches and five buttons, the last two buttons keep
  // their colour.
  size_t n = std::min(swatches.size(), colorButtons.size());
  for (size_t i = 0; i < n; ++i) {
    if (!colorButtons[i]) continue;
    if (auto* image = colorButtons[i]->object().GetComponent<platform::UiImage>()) image->color = swatches[i];
  }
  UpdateColorMarks();
}

void ShipSelectionController::UpdateColorMarks() {
  for (size_t i = 0; i < colorSelectedMarks.size(); ++i) {
    SetShown(colorSelectedMarks[i], static_cast<int>(i) == selectedColorIndex);
  }
}

void ShipSelectionController::UpdateButtonStates() {
  if (previousButton) previousButton->SetInteractable(currentShipIndex > 0);
  // ShipCount is signed, so an empty list gives 0 < -1 and the button is off rather than wrapping
  // to a huge count.
  if (nextButton) nextButton->SetInteractable(currentShipIndex < ShipCount() - 1);
}

void ShipSelectionController::OnNextClicked() {
  if (!isTransitioning && currentShipIndex < ShipCount() - 1) StartRoutine(SwitchShipRoutine(currentShipIndex + 1));
}

void ShipSelectionController::OnPreviousClicked() {
  if (!isTransitioning && currentShipIndex > 0) StartRoutine(SwitchShipRoutine(currentShipIndex - 1));
}

platform::Routine ShipSelectionController::SwitchShipRoutine(int newIndex) {
  // Set before the first wait, so a click during the change is ignored by both page handlers.
  isTransitioning = true;
  if (currentShipInstance) {
    co_await StartRoutine(ScaleShip(currentShipInstance, 1, 0));
    world().Destroy(currentShipInstance.Get());
    // Cleared so that, if InstantiateShip refuses the new index, the grow step below is skipped.
    currentShipInstance.Reset();
  }
  // Changed only once the old model is gone, because colour clicks during the shrink still look up
  // the old ship's materials.
  currentShipIndex = newIndex;
  InstantiateShip(newIndex);
  if (currentShipInstance) {
    // Starts from nothing, so the ship is not seen at full size before ScaleShip's first step.
    currentShipInstance->transform().SetLocalScale(platform::Vec3(0));
    co_await StartRoutine(ScaleShip(currentShipInstance, 0, 1));
  }
  ApplySelectedColor(selectedColorIndex);
  UpdateColorButtons(currentShipIndex);
  isTransitioning = false;
  UpdateButtonStates();
}

// Takes the handle by value, so the routine holds its own copy while it waits between frames.
platform::Routine ShipSelectionController::ScaleShip(platform::Handle<platform::SceneObject> target, float startScale,
                                                     float endScale) {
  float elapsed = 0;
  while (elapsed < transitionDuration) {
    elapsed += world().time().deltaTime;
    // Clamping makes the last step land exactly on endScale. With a duration of 0.5, an elapsed
    // 0.1 gives t = 0.2 and a shrinking scale of 0.8, while 0.52 would give 1.04 and is cut to 1.
    float t = platform::Clamp01(elapsed / transitionDuration);
    // Checked again after each wait, as the ship can be destroyed in between.
    if (!target) co_return;
    target->transform().SetLocalScale(platform::Vec3(startScale + (endScale - startScale) * t));
    co_await platform::NextFrame{};
  }
}

void ShipSelectionController::OnColorButtonClicked(int colorIndex) {
  selectedColorIndex = colorIndex;
  ApplySelectedColor(colorIndex);
  UpdateColorMarks();
  platform::log::Info(Str("Color ", colorIndex, " selected for Ship ", currentShipIndex, "."));
}

void ShipSelectionController::OnSelectClicked() {
  platform::PreferenceStore& prefs = platform::Prefs(world());
  prefs.SetInt(keys::kSelectedShipIndex, currentShipIndex);
  prefs.SetInt(keys::kSelectedColorIndex, selectedColorIndex);
  // Written out at once, so the choice does not depend on a later save.
  prefs.Save();
  platform::log::Info(Str("Ship ", currentShipIndex, ", color ", selectedColorIndex, " selected."));
  SetShown(shipAnchor, false);
  SetShown(shipSelectionPanel, false);
  SetShown(galaxySelectionPanel, true);
}

// Leaves without storing anything, so ship and colour preferences stay at the last confirmed
// choice.
void ShipSelectionController::onShipSelectionBackButtonClicked() {
  if (MusicManager* music = MusicManager::Instance(world()).Get()) music->PlaySFX(buttonClick);
  world().scenes().LoadScene(scenes::kMenu);
}

void ShipSelectionController::Describe(platform::TypeBuilder<ShipSelectionController>& t) {
  t.LoadsScenes({scenes::kMenu});
  QUORVEL_FIELDS(t, shipTemplates, shipsColorData, previousButton, nextButton, selectButton, shipNameText,
                 galaxySelectionPanel, shipSelectionPanel, colorButtons, colorSelectedMarks, shipAnchor,
                 transitionDuration, idleRotationSpeed, buttonClick);
  QUORVEL_OPERATIONS(t, OnPreviousClicked, OnNextClicked, OnSelectClicked, OnColorButtonClicked,
                     onShipSelectionBackButtonClicked);
}

}  // namespace game
