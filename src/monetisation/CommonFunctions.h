// Class-wide helpers every scene calls: the pacing of interstitial ads over the game's natural
// breaks, the banner request and the screen-view request of the classic scenes, and the classic
// scenes' progress dictionary (defined in classic/ClassicProgress.cpp).
#pragma once

#include <map>
#include <string>

namespace platform {
class World;
}

namespace game {

class CommonFunctions {
 public:
  // One call per break; every third break, the second of each cycle, asks the ad manager for an
  // interstitial. The cycle moves on even when there is no ad manager.
  static void showTurnAds(platform::World& world);
  // Asks the ad manager for the banner; nothing without one.
  static void showBannerAds(platform::World& world);
  // Sends a screen view named `title` to the measurement service (host "analytics.measurementHost",
  // property "analytics.trackingId" from the settings) without waiting, and logs the request.
  static void LogScreen(platform::World& world, const std::string& title);

  // Where the pacing cycle stands: 0, 1 or 2.
  static int PacingPosition() { return TempCount; }

  // --- the classic scenes' progress: lock entries "yes" (locked) or "no" (open) ---------------
  static inline int totalgalaxy = 5;
  static inline int totalLevels = 10;
  // Galaxy 0 and the first level of every galaxy open, everything else locked.
  static std::map<std::string, std::string> DefaultGameDictionary();
  // The in-memory copy of every lock entry: the defaults until the classic menu loads the store.
  static std::map<std::string, std::string> gameDictionary;
  // "galaxy1locked", "galaxy0level3locked".
  static std::string GalaxyKey(int galaxy);
  static std::string LevelKey(int galaxy, int level);

  // The entry under `levelKey`; a key the dictionary does not hold reads as "" (open to look at,
  // not startable) with a warning.
  static std::string getGameDictionaryData(const std::string& levelKey);
  // Sets the entry in the dictionary and writes it to the preference store.
  static void changeGameDictionary(platform::World& world, const std::string& key, const std::string& val);
  // Writes the dictionary's entry of every lock key the store does not have yet.
  static void savePlayerData(platform::World& world);
  // Loads every lock entry of the 5 x 10 table from the store into the dictionary.
  static void getPlayerData(platform::World& world);
  // Whether any level of the galaxy is still "yes"; the galaxy's own entry is not consulted.
  static bool isGalaxyLocked(int galaxyNo);

 private:
  static inline int TempCount = 0;
};

}  // namespace game
