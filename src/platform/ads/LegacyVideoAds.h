// The older video-ad service's client, as a component: it keeps its object across scene loads
// from the moment it is made, and takes the service's identifiers once (a version text, an
// application id, two zone ids and a reward zone id). It shows nothing itself: the game's ads go
// through AdNetwork; this client only has to be set up once per run with the identifiers.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace platform {

class LegacyVideoAds : public Component {
 public:
  struct Identifiers {
    std::string version;
    std::string appId;
    std::string zoneId1;
    std::string zoneId2;
    std::string rewardZoneId;
  };

  void Awake() override;
  // Takes the identifiers and returns at once. A later call is ignored: the service is set up
  // once per run. An empty identifier is reported with a warning and kept as it is.
  void Initialise(const std::string& version, const std::string& appId, const std::string& zoneId1,
                  const std::string& zoneId2, const std::string& rewardZoneId);
  bool Initialised() const { return initialised_; }
  const Identifiers& Ids() const { return ids_; }

 private:
  bool initialised_ = false;
  Identifiers ids_;
};

}  // namespace platform
