#include "monetisation/MonetisationTypes.h"

#include "monetisation/AdsManager.h"
#include "monetisation/AnalyticsManager.h"
#include "platform/core/Registry.h"

namespace game {

void RegisterMonetisationTypes() {
  auto& registry = platform::Registry::Get();
  // The key and ad unit ids come from the settings, never from a scene: no fields.
  registry.AddComponent<AdsManager>("AdsManager")
      .Method("ShowBannerAd", &AdsManager::ShowBannerAd)
      .Method("HideBannerAd", &AdsManager::HideBannerAd)
      .Method("ShowInterstitialAd", &AdsManager::ShowInterstitialAd)
      .Method("ShowTurnAd", &AdsManager::ShowTurnAd);
  registry.AddComponent<AnalyticsManager>("AnalyticsManager").Method("EventOnOpenGame", &AnalyticsManager::EventOnOpenGame);
}

}  // namespace game
