// Class-wide helpers every scene calls: the pacing of interstitial ads over the game's natural
// breaks, the banner request and the screen-view request of the classic scenes.
#pragma once

#include <string>

namespace game {

class CommonFunctions {
 public:
  // One call per break; every third break, the second of each cycle, asks the ad manager for an
  // interstitial. The cycle moves on even when there is no ad manager.
  static void showTurnAds();
  // Asks the ad manager for the banner; nothing without one.
  static void showBannerAds();
  // Sends a screen view named `title` to the measurement service (host "analytics.measurementHost",
  // property "analytics.trackingId" from the settings) without waiting, and logs the request.
  static void LogScreen(const std::string& title);

  // Where the pacing cycle stands: 0, 1 or 2.
  static int PacingPosition() { return TempCount; }

 private:
  static inline int TempCount = 0;
};

}  // namespace game
