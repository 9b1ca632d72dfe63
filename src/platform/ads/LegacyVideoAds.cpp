/*
 * Holds one set of service identifiers for the run: Awake makes the owning object outlive scene
 * loads, and the first Initialise stores the five texts, warns about empty ones and turns later
 * calls away.
 */
#include "platform/ads/LegacyVideoAds.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace platform {

void LegacyVideoAds::Awake() { world().KeepAcrossLoads(&object()); }

void LegacyVideoAds::Initialise(const std::string& version, const std::string& appId, const std::string& zoneId1,
                                const std::string& zoneId2, const std::string& rewardZoneId) {
  if (initialised_) {
    log::Warning("LegacyVideoAds: already set up this run; the new identifiers are ignored");
    return;
  }
  ids_ = {version, appId, zoneId1, zoneId2, rewardZoneId};
  // Set before the texts are checked, so a call with empty identifiers still uses up the one
  // setup.
  initialised_ = true;
  // Points into the stored copies, pairing each with its wording for the warning.
  const std::pair<const char*, const std::string*> named[] = {{"version", &ids_.version},
                                                              {"application id", &ids_.appId},
                                                              {"first zone id", &ids_.zoneId1},
                                                              {"second zone id", &ids_.zoneId2},
                                                              {"reward zone id", &ids_.rewardZoneId}};
  for (const auto& [what, value] : named) {
    if (value->empty()) log::Warning(Str("LegacyVideoAds: the ", what, " is empty"));
  }
  log::Info(Str("LegacyVideoAds: set up, version ", ids_.version));
}

}  // namespace platform
