/*
 * Paces interstitials, passes banner requests to the ad manager and sends screen views through the
 * analytics service's network client. LogScreen gathers settings and device facts, has
 * ScreenViewUrl build the address and gives up with a warning in the log when a setting, a usable
 * host or the service is lacking.
 */
#include "monetisation/CommonFunctions.h"

#include "monetisation/AdsManager.h"
#include "monetisation/ScreenView.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/app/DeviceInfo.h"
#include "platform/app/Settings.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/net/HttpClient.h"

namespace game {

void CommonFunctions::showTurnAds(platform::World& world) {
  // The choice rests on the position before the step: starting from 0, successive calls see 0, 1,
  // 2, 0, 1, so the second and the fifth ask for an ad. The counter is static, so every world
  // shares one cycle.
  int before = TempCount;
  TempCount = (TempCount + 1) % 3;
  if (before != 1) return;
  if (AdsManager* ads = AdsManager::Instance(world).Get()) ads->ShowInterstitialAd();
}

void CommonFunctions::showBannerAds(platform::World& world) {
  if (AdsManager* ads = AdsManager::Instance(world).Get()) ads->ShowBannerAd();
}

void CommonFunctions::LogScreen(platform::World& world, const std::string& title) {
  using platform::DeviceInfo;
  const platform::Settings& settings = platform::Settings::Get();
  std::string host = settings.GetString("analytics.measurementHost");
  ScreenViewFacts facts;
  facts.width = DeviceInfo::ScreenWidth();
  facts.height = DeviceInfo::ScreenHeight();
  facts.deviceId = DeviceInfo::DeviceId();
  facts.productName = DeviceInfo::ProductName();
  facts.trackingId = settings.GetString("analytics.trackingId");
  facts.buildId = DeviceInfo::BuildId();
  facts.version = DeviceInfo::Version();
  if (host.empty() || facts.trackingId.empty()) {
    platform::log::Warning(
        "LogScreen: analytics.measurementHost or analytics.trackingId is not set; no screen view sent");
    return;
  }
  const std::optional<std::string> address = ScreenViewUrl(host, title, facts);
  // The refused host has already been logged with its reason further down, so a second warning
  // here would only repeat it.
  if (!address) return;
  const std::string& url = *address;

  auto* analytics = world.GetService<platform::AnalyticsService>();
  if (!analytics) {
    platform::log::Warning("LogScreen: there is no network client; no screen view sent: " + url);
    return;
  }
  analytics->Http().Get(url);
  platform::log::Info(url + " and HttpGet{method=GET, answer=not read}");
}

}  // namespace game
