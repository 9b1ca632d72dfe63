#include "play/PlayHud.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/GalaxyManager.h"
#include "state/PrefKeys.h"

namespace game {

void PlayHud::Start() {
  if (progressFill) fullWidth_ = progressFill->SizeDelta().x;
  if (!galaxyManager || !carrier) return;
  platform::PreferenceStore& prefs = platform::Prefs(world());
  int g = prefs.GetInt(keys::kSelectedGalaxyIndex, 0);
  int l = prefs.GetInt(keys::kSelectedLevelIndex, 0);
  auto& galaxies = galaxyManager->galaxies;
  if (g < 0 || g >= static_cast<int>(galaxies.size())) return;
  if (galaxyLabel) galaxyLabel->SetText(galaxies[static_cast<size_t>(g)].galaxyName);
  auto& levels = galaxies[static_cast<size_t>(g)].levels;
  if (l < 0 || l >= static_cast<int>(levels.size()) || !levels[static_cast<size_t>(l)]) return;
  platform::Transform* finish = levels[static_cast<size_t>(l)]->transform().Find("Finish");
  startZ_ = carrier->transform().Position().z;
  if (finish) finishZ_ = finish->Position().z;
  measured_ = finish && finishZ_ > startZ_;
}

void PlayHud::ShowCrystals() {
  const CrystalCount count = tally_.Count(world());
  if (count == shown_) return;
  shown_ = count;
  if (crystalCounter) crystalCounter->SetActive(count.total > 0);
  if (crystalText) crystalText->SetText(platform::Str(count.collected, "/", count.total));
}

void PlayHud::Update() {
  ShowCrystals();
  if (progressBar && progressBar->ActiveSelf() != measured_) progressBar->SetActive(measured_);
  if (!measured_ || !carrier || !progressFill) return;
  // The carrier is switched off when the ship is lost: the bar keeps where it got to.
  if (carrier->ActiveInHierarchy()) {
    progress_ = platform::Clamp01((carrier->transform().Position().z - startZ_) / (finishZ_ - startZ_));
  }
  progressFill->SetSizeDelta(platform::Vec2(fullWidth_ * progress_, progressFill->SizeDelta().y));
}

void PlayHud::Describe(platform::TypeBuilder<PlayHud>& t) {
  QUORVEL_FIELDS(t, galaxyManager, carrier, galaxyLabel, progressBar, progressFill, crystalCounter, crystalText);
}

}  // namespace game
