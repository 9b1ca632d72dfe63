// The game's one contact with the ad network: starts it, makes the banner and interstitial objects
// once it is ready, shows the four kinds of ad on request and writes every notification to the log.
// The first manager made in a world registers itself as that world's Instance and is kept across
// scene loads; later copies stay where they are, unregistered.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "monetisation/RewardCallback.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Component.h"

namespace game {

class AdsManager : public platform::Component {
 public:
  // The tag that begins every log line of the ad handlers.
  static constexpr const char* kLogTag = "QuorvelScript:";

  static platform::Handle<AdsManager> Instance(platform::World& world);
  std::shared_ptr<platform::BannerAd> bannerAd;
  std::shared_ptr<platform::InterstitialAd> interstitialAd;
  // The reward callback of the latest ShowRewardAd; replaced by every request, never cleared.
  static inline RewardCallback action;
  std::string appKey;
  std::string bannerAdUnitId;
  std::string interstitialAdUnitId;
  std::string iOSBannerAdUnitId;
  std::string iOSInterstitialAdUnitId;
  static inline int counter = 0;

  // Reads the key and the ad unit ids from the settings ("ads.appKey", "ads.androidBannerUnitId",
  // "ads.androidInterstitialUnitId", "ads.iosBannerUnitId", "ads.iosInterstitialUnitId"), then the
  // first manager registers itself.
  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;

  void EnableAds();
  void ShowBannerAd();
  void HideBannerAd();
  void ShowInterstitialAd();
  // The callback lives as long as the scene it was asked from.
  void ShowRewardAd(std::function<void(bool)> _action, std::string Placement);
  // The callback lives as long as `owner` (use this when it touches the owner's objects).
  void ShowRewardAd(platform::Component* owner, std::function<void(bool)> _action, std::string Placement);
  void ShowTurnAd();
  void OnFinishedRewardedVideo();

  // Handlers of the ad network's notifications.
  void SdkInitializationCompletedEvent(const platform::SdkConfiguration& config);
  void SdkInitializationFailedEvent(const platform::AdError& error);
  void ImpressionDataReadyEvent(const platform::ImpressionData& impressionData);
  void RewardedVideoOnAdOpenedEvent(const platform::AdInfo& adInfo);
  void RewardedVideoOnAdClosedEvent(const platform::AdInfo& adInfo);
  void RewardedVideoOnAdAvailable(const platform::AdInfo& adInfo);
  void RewardedVideoOnAdUnavailable();
  void RewardedVideoOnAdShowFailedEvent(const platform::AdError& error, const platform::AdInfo& adInfo);
  void RewardedVideoOnAdRewardedEvent(const platform::Placement& placement, const platform::AdInfo& adInfo);
  void RewardedVideoOnAdClickedEvent(const platform::Placement& placement, const platform::AdInfo& adInfo);
  void BannerOnAdLoadedEvent(const platform::AdInfo& adInfo);
  void BannerOnAdLoadFailedEvent(const platform::AdError& error);
  void BannerOnAdDisplayedEvent(const platform::AdInfo& adInfo);
  void BannerOnAdDisplayFailedEvent(const platform::AdError& error);
  void BannerOnAdClickedEvent(const platform::AdInfo& adInfo);
  void BannerOnAdCollapsedEvent(const platform::AdInfo& adInfo);
  void BannerOnAdLeftApplicationEvent(const platform::AdInfo& adInfo);
  void BannerOnAdExpandedEvent(const platform::AdInfo& adInfo);
  void InterstitialOnAdLoadedEvent(const platform::AdInfo& adInfo);
  void InterstitialOnAdLoadFailedEvent(const platform::AdError& error);
  void InterstitialOnAdDisplayedEvent(const platform::AdInfo& adInfo);
  void InterstitialOnAdDisplayFailedEvent(const platform::AdError& error);
  void InterstitialOnAdClickedEvent(const platform::AdInfo& adInfo);
  void InterstitialOnAdClosedEvent(const platform::AdInfo& adInfo);
  void InterstitialOnAdInfoChangedEvent(const platform::AdInfo& adInfo);

  static void Describe(platform::TypeBuilder<AdsManager>& t);
 private:
  platform::AdNetwork* Network() const;
  void RequestRewardedVideo();
  void ConnectBannerHandlers();
  void ConnectInterstitialHandlers();
};

}  // namespace game
