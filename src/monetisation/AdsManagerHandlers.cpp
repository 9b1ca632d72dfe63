// AdsManager's handlers of the ad network's notifications: each writes its one log line; the start
// handler also makes the ad objects and the reward handler hands the reward out.
#include "monetisation/AdsManager.h"

#include "platform/core/Log.h"

namespace game {
namespace {

void Heard(const char* handler, const std::string& payload) {
  platform::log::Info(platform::Str(AdsManager::kLogTag, " I got ", handler, payload.empty() ? "" : " ", payload));
}

// Joins two facts into one payload, in the order of the handler's parameters, so a notification
// that carries two still gives a single log line.
std::string Both(const std::string& first, const std::string& second) { return first + " and " + second; }

}  // namespace

// The success branch of the start. The log line comes first so that it stands before anything
// EnableAds writes while it makes the ad objects.
void AdsManager::SdkInitializationCompletedEvent(const platform::SdkConfiguration& config) {
  Heard("SdkInitializationCompletedEvent", config.ToString());
  EnableAds();
}

// A failed start stops here: EnableAds is not called, so this path makes no banner or interstitial
// object.
void AdsManager::SdkInitializationFailedEvent(const platform::AdError& error) {
  Heard("SdkInitializationFailedEvent", error.ToString());
}

// Writes two lines for one impression, first the object's own text and then its allData string, so
// a count of log lines by handler name gives twice the number of impressions.
void AdsManager::ImpressionDataReadyEvent(const platform::ImpressionData& impressionData) {
  Heard("ImpressionDataReadyEvent", "ToString(): " + impressionData.ToString());
  Heard("ImpressionDataReadyEvent", "allData: " + impressionData.allData);
}

void AdsManager::RewardedVideoOnAdOpenedEvent(const platform::AdInfo& adInfo) {
  Heard("RewardedVideoOnAdOpenedEvent", adInfo.ToString());
}

// Closing a video pays nothing by itself. The reward has its own notification, which the network
// posts when the video's time is up, so a video closed early ends with this line alone.
void AdsManager::RewardedVideoOnAdClosedEvent(const platform::AdInfo& adInfo) {
  Heard("RewardedVideoOnAdClosedEvent", adInfo.ToString());
}

void AdsManager::RewardedVideoOnAdAvailable(const platform::AdInfo& adInfo) {
  Heard("RewardedVideoOnAdAvailable", adInfo.ToString());
}

// Comes without an AdInfo. The network posts it after a load that found no ad and also right after
// a video opens, because showing uses up the loaded video.
void AdsManager::RewardedVideoOnAdUnavailable() { Heard("RewardedVideoOnAdUnavailable", ""); }

// The error goes before the ad it concerns. The stored reward callback is neither called nor
// replaced here.
void AdsManager::RewardedVideoOnAdShowFailedEvent(const platform::AdError& error, const platform::AdInfo& adInfo) {
  Heard("RewardedVideoOnAdShowFailedEvent", Both(error.ToString(), adInfo.ToString()));
}

// The one handler that pays out. Neither the placement nor the ad is passed on, so the reward
// cannot depend on them; they only reach the log, which is written before the callback runs.
void AdsManager::RewardedVideoOnAdRewardedEvent(const platform::Placement& placement, const platform::AdInfo& adInfo) {
  Heard("RewardedVideoOnAdRewardedEvent", Both(placement.ToString(), adInfo.ToString()));
  OnFinishedRewardedVideo();
}

// A click is logged but earns nothing; only the rewarded notification leads to
// OnFinishedRewardedVideo.
void AdsManager::RewardedVideoOnAdClickedEvent(const platform::Placement& placement, const platform::AdInfo& adInfo) {
  Heard("RewardedVideoOnAdClickedEvent", Both(placement.ToString(), adInfo.ToString()));
}

void AdsManager::BannerOnAdLoadedEvent(const platform::AdInfo& adInfo) {
  Heard("BannerOnAdLoadedEvent", adInfo.ToString());
}

// Has only an error to log, and asks for no new load.
void AdsManager::BannerOnAdLoadFailedEvent(const platform::AdError& error) {
  Heard("BannerOnAdLoadFailedEvent", error.ToString());
}

void AdsManager::BannerOnAdDisplayedEvent(const platform::AdInfo& adInfo) {
  Heard("BannerOnAdDisplayedEvent", adInfo.ToString());
}

void AdsManager::BannerOnAdDisplayFailedEvent(const platform::AdError& error) {
  Heard("BannerOnAdDisplayFailedEvent", error.ToString());
}

void AdsManager::BannerOnAdClickedEvent(const platform::AdInfo& adInfo) {
  Heard("BannerOnAdClickedEvent", adInfo.ToString());
}

void AdsManager::BannerOnAdCollapsedEvent(const platform::AdInfo& adInfo) {
  Heard("BannerOnAdCollapsedEvent", adInfo.ToString());
}

void AdsManager::BannerOnAdLeftApplicationEvent(const platform::AdInfo& adInfo) {
  Heard("BannerOnAdLeftApplicationEvent", adInfo.ToString());
}

void AdsManager::BannerOnAdExpandedEvent(const platform::AdInfo& adInfo) {
  Heard("BannerOnAdExpandedEvent", adInfo.ToString());
}

void AdsManager::InterstitialOnAdLoadedEvent(const platform::AdInfo& adInfo) {
  Heard("InterstitialOnAdLoadedEvent", adInfo.ToString());
}

void AdsManager::InterstitialOnAdLoadFailedEvent(const platform::AdError& error) {
  Heard("InterstitialOnAdLoadFailedEvent", error.ToString());
}

void AdsManager::InterstitialOnAdDisplayedEvent(const platform::AdInfo& adInfo) {
  Heard("InterstitialOnAdDisplayedEvent", adInfo.ToString());
}

void AdsManager::InterstitialOnAdDisplayFailedEvent(const platform::AdError& error) {
  Heard("InterstitialOnAdDisplayFailedEvent", error.ToString());
}

void AdsManager::InterstitialOnAdClickedEvent(const platform::AdInfo& adInfo) {
  Heard("InterstitialOnAdClickedEvent", adInfo.ToString());
}

void AdsManager::InterstitialOnAdClosedEvent(const platform::AdInfo& adInfo) {
  Heard("InterstitialOnAdClosedEvent", adInfo.ToString());
}

void AdsManager::InterstitialOnAdInfoChangedEvent(const platform::AdInfo& adInfo) {
  Heard("InterstitialOnAdInfoChangedEvent", adInfo.ToString());
}

}  // namespace game
