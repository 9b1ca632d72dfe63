#include "menus/GalaxyCarouselController.h"

#include "menus/Panels.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "state/LevelUnlockManager.h"

namespace game {

namespace {
// The image the button draws itself, which carries its normal and disabled looks.
void SetLook(platform::Button& button, const platform::SpriteRef& sprite) {
  if (auto* image = button.object().GetComponent<platform::UiImage>()) image->sprite = sprite;
}
}  // namespace

void GalaxyCarouselController::Start() {
  // Leaves before UpdateButtonStates, which would make next usable for an empty list because 0 + 1
  // != 0.
  if (galaxyData.empty()) {
    platform::log::Warning("No galaxy data assigned!");
    if (previousButton) previousButton->SetInteractable(false);
    if (nextButton) nextButton->SetInteractable(false);
    return;
  }
  ShowGalaxy(currentGalaxyIndex);
  UpdateButtonStates();
  if (previousButton) previousButton->onClick.Connect(this, [this] { OnPreviousButtonClicked(); });
  if (nextButton) nextButton->onClick.Connect(this, [this] { OnNextButtonClicked(); });
}

void GalaxyCarouselController::ShowGalaxy(int index) {
  const GalaxyData* record = GetGalaxyData(index);
  if (!record) return;
  if (galaxyImage) galaxyImage->sprite = record->galaxySprite;
  if (galaxyNameText) galaxyNameText->SetText(record->galaxyName);
}

// The sky behind the galaxy panel is the galaxy's on it: a galaxy chosen earlier and left again
// does not stay behind another one. It changes with the picture, while the picture is faded out.
// The not-reached look is read every frame, so a first level opened meanwhile (by a video, or by
// the first start of the scene) shows at once.
void GalaxyCarouselController::Update() {
  if (notReachedMark) {
    const bool reached = LevelUnlockManager::IsLevelUnlocked(world(), currentGalaxyIndex, 0);
    if (notReachedMark->ActiveSelf() == reached) notReachedMark->SetActive(!reached);
  }
  if (!galaxySelectionPanel || !galaxySelectionPanel->ActiveInHierarchy() || skyShown_ == currentGalaxyIndex) return;
  const GalaxyData* record = GetGalaxyData(currentGalaxyIndex);
  if (!record) return;
  ShowGalaxySky(*record);
  skyShown_ = currentGalaxyIndex;
}

void GalaxyCarouselController::UpdateButtonStates() {
  if (previousButton) {
    // Of five galaxies, index 0 has no previous and index 4 has no next, since 4 + 1 == 5. A
    // single galaxy has neither.
    bool usable = currentGalaxyIndex != 0;
    previousButton->SetInteractable(usable);
    SetLook(*previousButton, usable ? previousButtonNormalSprite : previousButtonDisabledSprite);
  }
  if (nextButton) {
    bool usable = currentGalaxyIndex + 1 != Count();
    nextButton->SetInteractable(usable);
    SetLook(*nextButton, usable ? nextButtonNormalSprite : nextButtonDisabledSprite);
  }
}

void GalaxyCarouselController::OnNextButtonClicked() {
  if (!isTransitioning && currentGalaxyIndex < Count() - 1) StartRoutine(SwitchGalaxy(currentGalaxyIndex + 1));
}

void GalaxyCarouselController::OnPreviousButtonClicked() {
  if (!isTransitioning && currentGalaxyIndex > 0) StartRoutine(SwitchGalaxy(currentGalaxyIndex - 1));
}

platform::Routine GalaxyCarouselController::SwitchGalaxy(int newIndex) {
  isTransitioning = true;
  // Only the interaction is switched off here. The sprites keep their looks until
  // UpdateButtonStates runs at the end, so the buttons do not flicker grey during each fade.
  if (previousButton) previousButton->SetInteractable(false);
  if (nextButton) nextButton->SetInteractable(false);
  // A fade with no length is over as soon as it starts; the switch then goes on in the same frame.
  if (auto fade = StartRoutine(FadeAlpha(1, 0)); world().IsRoutineRunning(fade)) co_await fade;
  // The swap falls between the two fades, when the old picture has reached alpha 0, so the change
  // itself is not seen. With a fadeDuration of 0 no alpha is written and the picture changes at
  // once.
  currentGalaxyIndex = newIndex;
  ShowGalaxy(newIndex);
  if (auto fade = StartRoutine(FadeAlpha(0, 1)); world().IsRoutineRunning(fade)) co_await fade;
  isTransitioning = false;
  UpdateButtonStates();
}

platform::Routine GalaxyCarouselController::FadeAlpha(float startAlpha, float endAlpha) {
  float elapsed = 0;
  // Taken once, so the fade changes only the alpha and keeps the picture's tint.
  platform::Color taken = galaxyImage ? galaxyImage->color : platform::Color{1, 1, 1, 1};
  while (elapsed < fadeDuration) {
    // Time is added before the alpha is written, and the clamp makes the last write land exactly
    // on endAlpha. With fadeDuration 0.5 and frames of 0.2 s, t runs 0.4, 0.8, 1, so a fade from 1
    // to 0 shows 0.6, 0.2, 0.
    elapsed += world().time().deltaTime;
    float t = platform::Clamp01(elapsed / fadeDuration);
    if (galaxyImage) galaxyImage->color = {taken.r, taken.g, taken.b, startAlpha + (endAlpha - startAlpha) * t};
    co_await platform::NextFrame{};
  }
}

const GalaxyData* GalaxyCarouselController::GetGalaxyData(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return &galaxyData[static_cast<size_t>(index)];
}

// currentGalaxyIndex is left alone, so the carousel is still at the same galaxy when its panel is
// shown again.
void GalaxyCarouselController::OnGalaxySelectionBackButtonClicked() {
  SetShown(shipSelectionPanel, true);
  SetShown(galaxySelectionPanel, false);
  SetShown(levelSelectionPanel, false);
  SetShown(shipAnchor, true);
}

void GalaxyCarouselController::Describe(platform::TypeBuilder<GalaxyCarouselController>& t) {
  QUORVEL_FIELDS(t, galaxyImage, previousButton, nextButton, galaxyNameText, galaxySelectionPanel, shipSelectionPanel,
                 levelSelectionPanel, galaxyData, previousButtonNormalSprite, previousButtonDisabledSprite,
                 nextButtonNormalSprite, nextButtonDisabledSprite, shipAnchor, fadeDuration, notReachedMark);
  QUORVEL_OPERATIONS(t, OnNextButtonClicked, OnPreviousButtonClicked, UpdateButtonStates,
                     OnGalaxySelectionBackButtonClicked);
}

}  // namespace game
