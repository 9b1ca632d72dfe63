/*
 * Fills the level grid and the carousel's sum from the stored best runs and the crystal totals set
 * on the component. ShowGalaxy writes one galaxy's badges and crystal lines, while CrystalsOf adds
 * up the same figures. GalaxyCrystals calls the latter when the carousel's index changes, which
 * happens between its two fades, so the sum changes along with the picture.
 */
#include "menus/GridMedals.h"

#include "menus/GalaxyCarouselController.h"
#include "platform/core/Log.h"
#include "platform/ui/UiImage.h"
#include "records/RecordsStore.h"

namespace game {

int GridMedals::TotalOf(int galaxy, int level) const {
  // Galaxy 2, level 3 reads entry 23; an index outside the list counts as 0 crystals.
  const int index = galaxy * kLevelsPerGalaxy + level;
  return index >= 0 && index < static_cast<int>(crystalTotals.size()) ? crystalTotals[static_cast<size_t>(index)] : 0;
}

void GridMedals::ShowGalaxy(int galaxy) {
  const RecordsStore store = RecordsStore::ForThisRun();
  // The two lists may differ in length, so each is checked against its own size inside the loop.
  for (size_t j = 0; j < std::max(badges.size(), crystalTexts.size()); ++j) {
    const auto record = store.Best(galaxy, static_cast<int>(j));
    if (j < crystalTexts.size() && crystalTexts[j]) {
      crystalTexts[j]->SetText(
          platform::Str(record ? record->best.crystals : 0, "/", TotalOf(galaxy, static_cast<int>(j))));
    }
    if (j >= badges.size() || !badges[j]) continue;
    const Medal medal = record ? record->medal : Medal::None;
    badges[j]->SetActive(medal != Medal::None);
    if (medal == Medal::None) continue;
    // medalColors has no entry for None, hence the shift by one.
    const auto index = static_cast<size_t>(medal) - 1;
    if (auto* disc = badges[j]->GetComponent<platform::UiImage>(); disc && index < medalColors.size()) {
      disc->color = medalColors[index];
    }
    if (auto* letter = badges[j]->GetComponentInChildren<platform::Text>(true))
      letter->SetText(MedalName(medal).substr(0, 1));
  }
}

GalaxyCrystalCount GridMedals::CrystalsOf(int galaxy) const {
  const RecordsStore store = RecordsStore::ForThisRun();
  GalaxyCrystalCount count;
  for (int l = 0; l < kLevelsPerGalaxy; ++l) {
    // Levels without a record still add to the total.
    count.total += TotalOf(galaxy, l);
    if (const auto record = store.Best(galaxy, l)) count.collected += record->best.crystals;
  }
  return count;
}

void GridMedals::Describe(platform::TypeBuilder<GridMedals>& t) {
  QUORVEL_FIELDS(t, badges, medalColors, crystalTexts, crystalTotals);
}

void GalaxyCrystals::Update() {
  // shown_ starts at -1, so galaxy 0 is written too; after that the records are read again only
  // for another galaxy.
  if (!carousel || !gridMedals || !totalText || carousel->currentGalaxyIndex == shown_) return;
  shown_ = carousel->currentGalaxyIndex;
  const GalaxyCrystalCount count = gridMedals->CrystalsOf(shown_);
  totalText->SetText(platform::Str("Crystals ", count.collected, "/", count.total));
}

void GalaxyCrystals::Describe(platform::TypeBuilder<GalaxyCrystals>& t) {
  QUORVEL_FIELDS(t, carousel, gridMedals, totalText);
}

}  // namespace game
