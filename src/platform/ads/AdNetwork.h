// Our own ad network, as the game's ad code sees it: start with an application key, rewarded videos,
// banner and interstitial ad objects, impression data and application pause. Ads are house ads drawn
// inside the game over everything else. Fill, load time and start failure follow the options, with a
// seeded random source so runs repeat.
//
// Every notification is queued and handed out from the main loop at the World's notification point
// (never from inside the call that caused it, never from another thread). Ad time runs in real
// seconds: the game freezes its own time while ads may show.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"
#include "platform/ads/BannerAd.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Service.h"
#include "platform/core/Signal.h"
#include "platform/input/Input.h"
#include "platform/render/Draw2D.h"

namespace platform {

struct AdNetworkOptions {
  double fillRate = 1.0;          // share of load requests that get an ad, 0..1
  double loadSeconds = 1.5;       // time a load takes
  bool startFails = false;        // every start reports a failure (to play a network outage)
  double startSeconds = 0.5;      // time a start takes
  double closeButtonSeconds = 3;  // an interstitial's close button shows after this long
  double videoSeconds = 5;        // length of a rewarded video
  uint64_t seed = 1;
};

class AdNetwork : public Service {
 public:
  static constexpr const char* kVersion = "quorvel-ads 1.0.0";

  explicit AdNetwork(AdNetworkOptions options = {});
  ~AdNetwork() override;
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  // --- start -------------------------------------------------------------------------------
  // Checks the network's own set-up and writes what it found to the log.
  void ValidateIntegration();
  static std::string PluginVersion() { return kVersion; }
  // Starts the network. Later exactly one of `initialized` or `initializationFailed` follows. A key
  // that is not 9 lower-case hexadecimal characters fails. Formats listed load by themselves: for
  // rewarded video a video is fetched right after the start and again after each one shown.
  // A second start is ignored.
  void Init(const std::string& appKey, const std::string& userId, const std::vector<AdFormat>& formats);
  bool Started() const { return state_ == StartState::Started; }

  // --- rewarded video ----------------------------------------------------------------------
  bool IsRewardedVideoAvailable() const;
  // Shows the video at once; the reward follows only if it is watched to its end.
  void ShowRewardedVideo();
  void LoadRewardedVideo();

  // --- ad objects --------------------------------------------------------------------------
  std::shared_ptr<BannerAd> CreateBanner(const BannerRequest& request);
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId);

  // The application went to the background (true) or came back; the network's clocks stand still meanwhile.
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }

  // --- notifications -----------------------------------------------------------------------
  Signal<const SdkConfiguration&> initialized;
  Signal<const AdError&> initializationFailed;
  Signal<const ImpressionData&> impressionDataReady;
  Signal<const AdInfo&> rewardedVideoOpened;
  Signal<const AdInfo&> rewardedVideoClosed;
  Signal<const AdInfo&> rewardedVideoAvailable;
  Signal<> rewardedVideoUnavailable;
  Signal<const AdError&, const AdInfo&> rewardedVideoShowFailed;
  Signal<const Placement&, const AdInfo&> rewardedVideoRewarded;
  Signal<const Placement&, const AdInfo&> rewardedVideoClicked;

  // --- on screen ---------------------------------------------------------------------------
  // A tap or click in window pixels. True when an ad took it (the game should then ignore it).
  bool TapAt(Vec2 pixel);
  // Whether an ad on screen lies at this pixel: touches that begin there are the ad's, not the game's.
  bool Covers(Vec2 pixel) const;
  // Taps reach the ads at the start of each notification point, so a tap's notifications arrive
  // in the same frame. By default they are the touches (mouse presses included) that began this
  // frame in the World's Input service; a tap source set here replaces that.
  using TapSource = std::function<std::vector<Vec2>()>;
  void SetTapSource(TapSource source) { tapSource_ = std::move(source); }
  // What the ads put on screen now, on the overlay layer.
  std::vector<Quad2D> OverlayQuads() const;
  // The interstitial or rewarded video on screen, if any.
  std::optional<AdFormat> FullScreenFormat() const;
  // Where the full-screen ad's close button is; empty while it is not shown.
  std::optional<Rect> CloseButton() const;
  // Where the full-screen ad itself is (a tap there is a click).
  std::optional<Rect> FullScreenCard() const;
  // Seconds the rewarded video on screen still runs; 0 once it has ended.
  double VideoSecondsLeft() const;

  // Notifications waiting for the next delivery.
  size_t PendingNotifications() const { return queue_.size(); }

  // --- service hooks -----------------------------------------------------------------------
  void DeliverNotifications(World& world) override;
  void Render(World& world) override;

 private:
  friend class BannerAd;
  friend class InterstitialAd;
  enum class StartState { NotStarted, Starting, Started, Failed };
  enum class VideoState { None, Loading, Available };
  struct Timer {
    double remaining;
    std::function<void()> fire;
  };
  struct FullScreen {
    AdFormat format = AdFormat::Interstitial;
    AdInfo info;
    std::weak_ptr<InterstitialAd> interstitial;
    double elapsed = 0;
    bool rewardGiven = false;
  };

  // For the ad objects.
  void Post(std::function<void()> notification);
  void After(double seconds, std::function<void()> fire);
  bool Fill();
  AdInfo NewAdInfo(AdFormat format, const std::string& adUnitId);
  void PostImpression(const AdInfo& info, const std::string& placement);
  bool FullScreenBusy() const { return fullScreen_.has_value(); }
  void BeginFullScreen(FullScreen show);
  // An interstitial destroyed while on screen leaves it without a word.
  void DropFullScreen(const InterstitialAd* ad);
  const AdNetworkOptions& Options() const { return options_; }

  void Advance(double seconds);
  void CloseFullScreen();
  void FinishRewardedLoad();

  AdNetworkOptions options_;
  Random random_;
  StartState state_ = StartState::NotStarted;
  bool autoLoadVideos_ = false;
  bool paused_ = false;
  uint64_t auctions_ = 0;

  VideoState video_ = VideoState::None;
  AdInfo videoInfo_;
  std::optional<FullScreen> fullScreen_;

  std::vector<std::weak_ptr<BannerAd>> banners_;
  // Lent to the input while this network lives, so the game never sees a touch meant for an ad.
  std::shared_ptr<const Input::PointerCover> cover_;
  std::vector<std::weak_ptr<InterstitialAd>> interstitials_;
  std::vector<std::function<void()>> queue_;
  std::vector<Timer> timers_;
  TapSource tapSource_;
};

}  // namespace platform
