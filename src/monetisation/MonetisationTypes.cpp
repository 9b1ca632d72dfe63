#include "monetisation/MonetisationTypes.h"

#include "monetisation/AdsManager.h"
#include "monetisation/AnalyticsManager.h"
#include "platform/core/Registry.h"

namespace game {

void RegisterMonetisationTypes() {
  // The key and ad unit ids come from the settings, never from a scene: no fields.
  QUORVEL_REGISTER(AdsManager, AnalyticsManager);
}

}  // namespace game
