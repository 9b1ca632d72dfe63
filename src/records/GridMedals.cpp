/*
 * Looks up each level's best run in the given galaxy and dresses its badge to match. The store is
 * opened and read on every call, so a record kept since the last call shows on the next.
 */
#include "records/GridMedals.h"

#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "records/RecordsStore.h"

namespace game {

void GridMedals::ShowGalaxy(int galaxy) {
  const RecordsStore store = RecordsStore::ForThisRun();
  for (size_t j = 0; j < badges.size(); ++j) {
    if (!badges[j]) continue;
    const auto record = store.Best(galaxy, static_cast<int>(j));
    const Medal medal = record ? record->medal : Medal::None;
    badges[j]->SetActive(medal != Medal::None);
    if (medal == Medal::None) continue;
    // Medal::None is 0, so Bronze (1) takes colour 0 and Gold (3) colour 2; None must have left
    // the loop before this subtraction.
    const auto index = static_cast<size_t>(medal) - 1;
    if (auto* disc = badges[j]->GetComponent<platform::UiImage>(); disc && index < medalColors.size()) {
      disc->color = medalColors[index];
    }
    if (auto* letter = badges[j]->GetComponentInChildren<platform::Text>(true))
      letter->SetText(MedalName(medal).substr(0, 1));
  }
}

void GridMedals::Describe(platform::TypeBuilder<GridMedals>& t) { QUORVEL_FIELDS(t, badges, medalColors); }

}  // namespace game
