/*
 * Grades a finished run by its crystals and turns medals into the names kept in the record files
 * and back, where an unknown name reads as None.
 */
#include "records/LevelMedals.h"

namespace game {

Medal MedalFor(bool cleared, int crystals, int crystalTotal) {
  if (!cleared) return Medal::None;
  if (crystals >= crystalTotal) return Medal::Gold;
  // Doubling avoids the rounding of an integer half: of 5 crystals, 3 give silver (6 >= 5) and 2
  // give bronze (4 < 5).
  if (2 * crystals >= crystalTotal) return Medal::Silver;
  return Medal::Bronze;
}

std::string MedalName(Medal medal) {
  switch (medal) {
    case Medal::Gold: return "Gold";
    case Medal::Silver: return "Silver";
    case Medal::Bronze: return "Bronze";
    case Medal::None: break;
  }
  return "None";
}

Medal MedalNamed(const std::string& name) {
  for (Medal m : {Medal::Gold, Medal::Silver, Medal::Bronze}) {
    if (MedalName(m) == name) return m;
  }
  return Medal::None;
}

}  // namespace game
