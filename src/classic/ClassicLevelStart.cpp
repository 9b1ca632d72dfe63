/*
 * Checks the requested galaxy and level, fills the lock dictionary through the preference store,
 * settles the ship and sound preferences, and then writes the choice into the static fields that
 * GamePlay reads in Awake and Start. It loads no scene itself, so it has to run before the play
 * scene starts.
 */
#include "classic/ClassicLevelStart.h"

#include <stdexcept>
#include <string>

#include "classic/ClassicKeys.h"
#include "classic/LevelSelection.h"
#include "classic/Menu.h"
#include "monetisation/CommonFunctions.h"
#include "platform/audio/AudioService.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"

namespace game {

void PrepareClassicLevel(platform::World& world, int galaxy, int level) {
  if (galaxy < 0 || galaxy >= CommonFunctions::totalgalaxy || level < 0 || level >= CommonFunctions::totalLevels) {
    throw std::invalid_argument("--classic-level: the classic edition has galaxies 0 to " +
                                std::to_string(CommonFunctions::totalgalaxy - 1) + " with levels 0 to " +
                                std::to_string(CommonFunctions::totalLevels - 1));
  }
  // Saving comes first because it adds only the missing keys; getPlayerData then reads back every
  // key and overwrites the dictionary.
  CommonFunctions::savePlayerData(world);
  CommonFunctions::getPlayerData(world);
  platform::PreferenceStore& prefs = platform::Prefs(world);
  if (!prefs.Has(classickeys::kSelectedShip)) prefs.SetInt(classickeys::kSelectedShip, 0);
  if (!prefs.Has(classickeys::kGameSound)) prefs.SetInt(classickeys::kGameSound, 1);
  platform::AudioService::SetListenerVolume(prefs.GetInt(classickeys::kGameSound) == 1 ? 1.0f : 0.0f);
  Menu::selectedShip = prefs.GetInt(classickeys::kSelectedShip);
  LevelSelection::selectGalaxy = galaxy;
  LevelSelection::selectlevel = level;
}

}  // namespace game
