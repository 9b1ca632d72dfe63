/*
 * Judges a run time against a level's three borders, and turns medals into the names kept in
 * record files and back.
 */
#include "records/LevelMedals.h"

namespace game {

Medal LevelMedals::MedalFor(float seconds) const {
  // Negated so that NaN, which fails every comparison, earns nothing, just like a negative time.
  if (!(seconds >= 0)) return Medal::None;
  // Tested from the shortest time up, so the best medal wins.
  if (seconds <= goldTime) return Medal::Gold;
  if (seconds <= silverTime) return Medal::Silver;
  if (seconds <= bronzeTime) return Medal::Bronze;
  return Medal::None;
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

void LevelMedals::Describe(platform::TypeBuilder<LevelMedals>& t) {
  QUORVEL_FIELDS(t, goldTime, silverTime, bronzeTime);
}

}  // namespace game
