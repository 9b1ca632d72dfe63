// AdsManager: single instance, start sequence, the ad objects and the four ways to show an ad.
#include "monetisation/AdsManager.h"

#include "platform/app/DeviceInfo.h"
#include "platform/app/Settings.h"
#include "platform/core/Instances.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace game {
namespace {

// Reads one setting and checks its form. A missing or malformed value is only reported, never
// replaced: the caller gets the string as it was read, so a bad id costs a warning here and does
// not stop the start.
std::string Setting(const char* key, bool (*valid)(std::string_view)) {
  std::string value = platform::Settings::Get().GetString(key);
  if (value.empty()) {
    platform::log::Warning(platform::Str("AdsManager: the setting ", key, " is missing"));
  } else if (!valid(value)) {
    platform::log::Warning(platform::Str("AdsManager: the setting ", key, " does not have the form of its kind"));
  }
  return value;
}

}  // namespace

// Empty until a manager has run Awake in this world, so callers test the handle before using it.
platform::Handle<AdsManager> AdsManager::Instance(platform::World& world) {
  return platform::TheInstance<AdsManager>(world);
}

// Looked up afresh on each call and null when the world has no ad network; each caller handles
// that case itself.
platform::AdNetwork* AdsManager::Network() const { return world().GetService<platform::AdNetwork>(); }

void AdsManager::Awake() {
  // The settings are read before the instance check, so a second manager has its ids too.
  appKey = Setting("ads.appKey", platform::IsAppKey);
  bannerAdUnitId = Setting("ads.androidBannerUnitId", platform::IsAdUnitId);
  interstitialAdUnitId = Setting("ads.androidInterstitialUnitId", platform::IsAdUnitId);
  iOSBannerAdUnitId = Setting("ads.iosBannerUnitId", platform::IsAdUnitId);
  iOSInterstitialAdUnitId = Setting("ads.iosInterstitialUnitId", platform::IsAdUnitId);
  platform::Handle<AdsManager>& instance = platform::TheInstance<AdsManager>(world());
  // The first manager stays the instance. A later one is neither registered nor kept across scene
  // loads, and OnFinishedRewardedVideo uses the same handle to tell them apart.
  if (instance) return;
  instance = this;
  world().KeepAcrossLoads(&object());
}

void AdsManager::Start() {
  platform::AdNetwork* network = Network();
  if (!network) {
    // Without a network nothing is connected, and the game runs on without ads.
    platform::log::Warning("AdsManager: there is no ad network; no ads this run");
    return;
  }
  platform::log::Info(platform::Str(kLogTag, " ValidateIntegration"));
  network->ValidateIntegration();
  platform::log::Info(platform::Str(kLogTag, " plug-in version ", platform::AdNetwork::PluginVersion()));
  platform::log::Info(platform::Str(kLogTag, " ads initialization"));
  // Only the rewarded video format is named here; the banner and interstitial objects are made
  // later, in EnableAds.
  network->Init(appKey, "", {platform::AdFormat::RewardedVideo});
  // The outcome is queued until the next notification point, so registering after the call is in time.
  network->initialized.Connect(this,
                               [this](const platform::SdkConfiguration& c) { SdkInitializationCompletedEvent(c); });
  network->initializationFailed.Connect(this, [this](const platform::AdError& e) { SdkInitializationFailedEvent(e); });
}

// Connects the rewarded video events and creates the banner and interstitial. Until it has run
// with a network present, both ad objects are null and the show methods for them do nothing. Each
// run puts new ad objects in place of the ones held, so it should run once per manager.
void AdsManager::EnableAds() {
  platform::AdNetwork* network = Network();
  if (!network) return;
  network->impressionDataReady.Connect(this,
                                       [this](const platform::ImpressionData& d) { ImpressionDataReadyEvent(d); });
  network->rewardedVideoOpened.Connect(this, [this](const platform::AdInfo& i) { RewardedVideoOnAdOpenedEvent(i); });
  network->rewardedVideoClosed.Connect(this, [this](const platform::AdInfo& i) { RewardedVideoOnAdClosedEvent(i); });
  network->rewardedVideoAvailable.Connect(this, [this](const platform::AdInfo& i) { RewardedVideoOnAdAvailable(i); });
  network->rewardedVideoUnavailable.Connect(this, [this] { RewardedVideoOnAdUnavailable(); });
  network->rewardedVideoShowFailed.Connect(
      this, [this](const platform::AdError& e, const platform::AdInfo& i) { RewardedVideoOnAdShowFailedEvent(e, i); });
  network->rewardedVideoRewarded.Connect(
      this, [this](const platform::Placement& p, const platform::AdInfo& i) { RewardedVideoOnAdRewardedEvent(p, i); });
  network->rewardedVideoClicked.Connect(
      this, [this](const platform::Placement& p, const platform::AdInfo& i) { RewardedVideoOnAdClickedEvent(p, i); });

  // Awake filled these two ids with the Android values. The swap has to come before the ad objects
  // are created below, since each takes its id at creation.
  if (platform::DeviceInfo::IsIOS()) {
    bannerAdUnitId = iOSBannerAdUnitId;
    interstitialAdUnitId = iOSInterstitialAdUnitId;
  }

  platform::BannerRequest banner;
  banner.adUnitId = bannerAdUnitId;
  banner.size = platform::BannerSize::Custom(platform::DeviceInfo::ScreenWidth(), 50);
  banner.position = platform::BannerPosition::BottomCenter;
  banner.displayOnLoad = true;
  banner.respectSafeArea = true;
  bannerAd = network->CreateBanner(banner);
  // Follows the creation because it dereferences bannerAd. The class first asks for a banner load
  // in ShowBannerAd, so the handlers are in place by then.
  ConnectBannerHandlers();

  interstitialAd = network->CreateInterstitial(interstitialAdUnitId);
  ConnectInterstitialHandlers();
}

void AdsManager::ConnectBannerHandlers() {
  platform::BannerAd& b = *bannerAd;
  b.loaded.Connect(this, [this](const platform::AdInfo& i) { BannerOnAdLoadedEvent(i); });
  b.loadFailed.Connect(this, [this](const platform::AdError& e) { BannerOnAdLoadFailedEvent(e); });
  b.displayed.Connect(this, [this](const platform::AdInfo& i) { BannerOnAdDisplayedEvent(i); });
  b.displayFailed.Connect(this, [this](const platform::AdError& e) { BannerOnAdDisplayFailedEvent(e); });
  b.clicked.Connect(this, [this](const platform::AdInfo& i) { BannerOnAdClickedEvent(i); });
  b.collapsed.Connect(this, [this](const platform::AdInfo& i) { BannerOnAdCollapsedEvent(i); });
  b.leftApplication.Connect(this, [this](const platform::AdInfo& i) { BannerOnAdLeftApplicationEvent(i); });
  b.expanded.Connect(this, [this](const platform::AdInfo& i) { BannerOnAdExpandedEvent(i); });
}

// Needs interstitialAd to be set, as it is used without a check.
void AdsManager::ConnectInterstitialHandlers() {
  platform::InterstitialAd& a = *interstitialAd;
  a.loaded.Connect(this, [this](const platform::AdInfo& i) { InterstitialOnAdLoadedEvent(i); });
  a.loadFailed.Connect(this, [this](const platform::AdError& e) { InterstitialOnAdLoadFailedEvent(e); });
  a.displayed.Connect(this, [this](const platform::AdInfo& i) { InterstitialOnAdDisplayedEvent(i); });
  a.displayFailed.Connect(this, [this](const platform::AdError& e) { InterstitialOnAdDisplayFailedEvent(e); });
  a.clicked.Connect(this, [this](const platform::AdInfo& i) { InterstitialOnAdClickedEvent(i); });
  a.closed.Connect(this, [this](const platform::AdInfo& i) { InterstitialOnAdClosedEvent(i); });
  a.infoChanged.Connect(this, [this](const platform::AdInfo& i) { InterstitialOnAdInfoChangedEvent(i); });
}

// Either object is null if EnableAds never ran or found no network.
void AdsManager::OnDisable() {
  if (bannerAd) bannerAd->Destroy();
  if (interstitialAd) interstitialAd->Destroy();
}

void AdsManager::OnApplicationPause(bool paused) {
  platform::log::Info(platform::Str(kLogTag, " OnApplicationPause = ", paused ? "true" : "false"));
  // Passes the app's pause and resume on to the ad network, which otherwise would not learn of
  // them from this class.
  if (platform::AdNetwork* network = Network()) network->SetPaused(paused);
}

void AdsManager::ShowBannerAd() {
  if (!bannerAd) return;
  bannerAd->Load();
  bannerAd->Show();
}

void AdsManager::HideBannerAd() {
  if (bannerAd) bannerAd->Hide();
}

// Shows an interstitial only if one is already loaded. Otherwise the call just starts a load and
// returns, so the ad can appear on a later call at the earliest.
void AdsManager::ShowInterstitialAd() {
  if (!interstitialAd) return;
  if (interstitialAd->IsReady()) {
    interstitialAd->Show();
  } else {
    interstitialAd->Load();
  }
}

void AdsManager::ShowRewardAd(std::function<void(bool)> _action, std::string) {
  // With no requester to tie the action to, it is bound through this manager and the world
  // instead.
  action.SetForScene(std::move(_action), this, world());
  RequestRewardedVideo();
}

void AdsManager::ShowRewardAd(platform::Component* owner, std::function<void(bool)> _action, std::string Placement) {
  // A null owner falls back to the overload above, so the action is still stored and the video
  // still requested.
  if (!owner) return ShowRewardAd(std::move(_action), std::move(Placement));
  // Stored before the request, so a reward cannot arrive while an earlier action is still in
  // place.
  action.Set(std::move(_action), owner);
  RequestRewardedVideo();
}

// Shows a video that is ready, or else starts loading one. In the second case this call shows
// nothing, and the stored action stays set.
void AdsManager::RequestRewardedVideo() {
  platform::AdNetwork* network = Network();
  if (!network) return;
  if (network->IsRewardedVideoAvailable()) {
    network->ShowRewardedVideo();
  } else {
    network->LoadRewardedVideo();
  }
}

// Asks for an interstitial on every second call. From 0, the first call makes the counter 1 and
// does nothing more; the second makes it 2, resets it to 0 and asks. The reset happens even when
// the interstitial is not ready, so that turn passes without an ad and the count starts again.
void AdsManager::ShowTurnAd() {
  ++counter;
  if (counter == 2) {
    counter = 0;
    ShowInterstitialAd();
  }
}

void AdsManager::OnFinishedRewardedVideo() {
  // Two managers that both heard the start both listen for rewards; the reward is handed out once.
  if (Instance(world()).Get() != this || !action) return;
  // A false result means the component that asked no longer exists, for example after a scene
  // change, so its callback is not run.
  if (!action.Call(true)) {
    platform::log::Info("AdsManager: the reward's requester is gone; the reward is not handed out");
  }
}

void AdsManager::Describe(platform::TypeBuilder<AdsManager>& t) {
  // These four take no arguments. ShowRewardAd needs a callback and is left to callers in code.
  QUORVEL_OPERATIONS(t, ShowBannerAd, HideBannerAd, ShowInterstitialAd, ShowTurnAd);
}

}  // namespace game
