// The classic scenes' progress dictionary: lock strings kept in memory and in the preference
// store under keys of their own, apart from the current scenes' unlock flags.
#include "monetisation/CommonFunctions.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace game {

// Starting from the defaults lets lock lookups find their entries even before getPlayerData has
// run.
std::map<std::string, std::string> CommonFunctions::gameDictionary = CommonFunctions::DefaultGameDictionary();

std::string CommonFunctions::GalaxyKey(int galaxy) { return "galaxy" + std::to_string(galaxy) + "locked"; }

// Both numbers count from 0: galaxy 1, level 3 gives "galaxy1level3locked".
std::string CommonFunctions::LevelKey(int galaxy, int level) {
  return "galaxy" + std::to_string(galaxy) + "level" + std::to_string(level) + "locked";
}

// "yes" means locked. Galaxy 0 and level 0 of each galaxy start open, the rest locked.
std::map<std::string, std::string> CommonFunctions::DefaultGameDictionary() {
  std::map<std::string, std::string> entries;
  for (int g = 0; g < totalgalaxy; ++g) entries[GalaxyKey(g)] = g == 0 ? "no" : "yes";
  for (int g = 0; g < totalgalaxy; ++g) {
    for (int l = 0; l < totalLevels; ++l) entries[LevelKey(g, l)] = l == 0 ? "no" : "yes";
  }
  return entries;
}

// An unknown key gives an empty string, which is neither "yes" nor "no", so a caller's result
// depends on which of the two it compares with.
std::string CommonFunctions::getGameDictionaryData(const std::string& levelKey) {
  auto it = gameDictionary.find(levelKey);
  if (it != gameDictionary.end()) return it->second;
  platform::log::Warning("CommonFunctions: no lock entry '" + levelKey + "'");
  return "";
}

// Memory and store change together, so a later getPlayerData reads back the same value.
void CommonFunctions::changeGameDictionary(platform::World& world, const std::string& key, const std::string& val) {
  gameDictionary[key] = val;
  platform::Prefs(world).SetString(key, val);
}

void CommonFunctions::savePlayerData(platform::World& world) {
  platform::PreferenceStore& store = platform::Prefs(world);
  // A key already stored is left alone, so earlier progress is not overwritten by the defaults in
  // memory.
  auto writeIfAbsent = [&](const std::string& key) {
    if (!store.Has(key)) store.SetString(key, gameDictionary[key]);
  };
  for (int g = 0; g < totalgalaxy; ++g) {
    writeIfAbsent(GalaxyKey(g));
    for (int l = 0; l < totalLevels; ++l) writeIfAbsent(LevelKey(g, l));
  }
}

// Replaces each entry without asking whether the store has it, so savePlayerData has to run first.
void CommonFunctions::getPlayerData(platform::World& world) {
  const platform::PreferenceStore& store = platform::Prefs(world);
  for (int g = 0; g < totalgalaxy; ++g) {
    gameDictionary[GalaxyKey(g)] = store.GetString(GalaxyKey(g));
    for (int l = 0; l < totalLevels; ++l) gameDictionary[LevelKey(g, l)] = store.GetString(LevelKey(g, l));
  }
}

// Judges by the level entries alone: one "yes" is enough, and the galaxy's own GalaxyKey entry is
// not read.
bool CommonFunctions::isGalaxyLocked(int galaxyNo) {
  for (int l = 0; l < totalLevels; ++l) {
    if (getGameDictionaryData(LevelKey(galaxyNo, l)) == "yes") return true;
  }
  return false;
}

}  // namespace game
