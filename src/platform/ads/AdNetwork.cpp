// AdNetwork: the start, rewarded videos, the clocks of every pending load, the full-screen ad on
// screen and the queue through which all notifications reach the game.
#include "platform/ads/AdNetwork.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/ads/AdOverlay.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"

namespace platform {
namespace {

// Time sums of many small frame steps land a hair short of round figures.
constexpr double kTimeEpsilon = 1e-6;
constexpr const char* kRewardedUnit = "rewardedvideo001";

// Replaces a negative, infinite or NaN value with the fallback. Zero is kept and means no waiting
// time.
double NonNegative(double v, double fallback) { return std::isfinite(v) && v >= 0 ? v : fallback; }

}  // namespace

// Brings the options into ranges the clocks and the fill draw can work with, so later code need
// not check them again. A finite fill rate is clamped, 1.4 becoming 1; one that is not finite
// takes the default.
AdNetwork::AdNetwork(AdNetworkOptions options) : options_(options), random_(options.seed) {
  AdNetworkOptions defaults;
  if (!std::isfinite(options_.fillRate) || options_.fillRate < 0 || options_.fillRate > 1) {
    double used = std::isfinite(options_.fillRate) ? std::clamp(options_.fillRate, 0.0, 1.0) : defaults.fillRate;
    // Logged before the value is overwritten, so that the warning shows what was asked for.
    log::Warning(Str("AdNetwork: fill rate ", options_.fillRate, " is outside 0..1; using ", used));
    options_.fillRate = used;
  }
  options_.loadSeconds = NonNegative(options_.loadSeconds, defaults.loadSeconds);
  options_.startSeconds = NonNegative(options_.startSeconds, defaults.startSeconds);
  options_.closeButtonSeconds = NonNegative(options_.closeButtonSeconds, defaults.closeButtonSeconds);
  options_.videoSeconds = NonNegative(options_.videoSeconds, defaults.videoSeconds);
}

// The game holds the ad objects by shared pointer and may keep them longer than the network.
// Clearing their back pointer keeps them from calling into a destroyed network.
AdNetwork::~AdNetwork() {
  for (auto& weak : banners_) {
    if (auto b = weak.lock()) b->network_ = nullptr;
  }
  for (auto& weak : interstitials_) {
    if (auto i = weak.lock()) i->network_ = nullptr;
  }
}

// ---- start ------------------------------------------------------------------------------------

void AdNetwork::ValidateIntegration() {
  // Only writes to the log. A screen without size is reported as MISSING but does not stop a later
  // start.
  log::Info(Str("AdNetwork: integration check of ", kVersion));
  log::Info("AdNetwork: house ads adapter - VERIFIED");
  log::Info(Str("AdNetwork: fill rate ", NumberText(options_.fillRate), ", load ", NumberText(options_.loadSeconds),
                " s, start ", NumberText(options_.startSeconds), " s", options_.startFails ? ", starts fail" : ""));
  bool screenOk = Screen::Width() > 0 && Screen::Height() > 0;
  log::Info(Str("AdNetwork: screen ", Screen::Width(), "x", Screen::Height(), screenOk ? " - VERIFIED" : " - MISSING"));
}

// Takes effect once. The state never goes back to NotStarted here, so a second call is ignored
// even after a failed start. The second parameter is not used.
void AdNetwork::Init(const std::string& appKey, const std::string&, const std::vector<AdFormat>& formats) {
  if (state_ != StartState::NotStarted) {
    log::Info("AdNetwork: already started; this start request is ignored");
    return;
  }
  state_ = StartState::Starting;
  autoLoadVideos_ = std::find(formats.begin(), formats.end(), AdFormat::RewardedVideo) != formats.end();
  // The key is checked now but the answer waits for the start delay, so a bad key is reported
  // through the same timer and queue as any other outcome and never from inside this call.
  bool keyOk = IsAppKey(appKey);
  SdkConfiguration config;
  config.formats = formats;
  // The key result and configuration are captured by value, because the timer fires after Init has
  // returned and its locals are gone.
  After(options_.startSeconds, [this, keyOk, config] {
    if (!keyOk || options_.startFails) {
      state_ = StartState::Failed;
      AdError error = keyOk ? AdError{aderror::kStartFailed, "the ad network could not be reached", ""}
                            : AdError{aderror::kInvalidAppKey,
                                      "the application key is not 9 lower-case hexadecimal characters", ""};
      Post([this, error] { initializationFailed.Emit(error); });
      return;
    }
    // Must be set before the load below, which answers "unavailable" for a network that is not
    // started. Posting initialized first also puts it ahead of every video notification.
    state_ = StartState::Started;
    Post([this, config] { initialized.Emit(config); });
    if (autoLoadVideos_) LoadRewardedVideo();
  });
}

// ---- rewarded video ---------------------------------------------------------------------------

bool AdNetwork::IsRewardedVideoAvailable() const { return Started() && video_ == VideoState::Available; }

// At most one video is loading or waiting at a time: further requests in those states are ignored
// without a notification. Before the start the request is answered with "unavailable" instead.
void AdNetwork::LoadRewardedVideo() {
  if (!Started()) {
    Post([this] { rewardedVideoUnavailable.Emit(); });
    return;
  }
  if (video_ != VideoState::None) return;
  video_ = VideoState::Loading;
  After(options_.loadSeconds, [this] { FinishRewardedLoad(); });
}

void AdNetwork::FinishRewardedLoad() {
  if (video_ != VideoState::Loading) return;
  // Without an ad the state returns to None, so a new load can be asked for; no retry is set up
  // here.
  if (!Fill()) {
    video_ = VideoState::None;
    Post([this] { rewardedVideoUnavailable.Emit(); });
    return;
  }
  video_ = VideoState::Available;
  // Kept until the video is shown, so that its available, opened, rewarded and closed
  // notifications carry the same auction id.
  videoInfo_ = NewAdInfo(AdFormat::RewardedVideo, kRewardedUnit);
  Post([this, info = videoInfo_] { rewardedVideoAvailable.Emit(info); });
}

// Tries the refusals in order: not started, another ad on screen, no video loaded. Each posts one
// failure with its own code and leaves the video state alone, so a video refused because of
// another ad can still be shown later.
void AdNetwork::ShowRewardedVideo() {
  AdInfo info = videoInfo_;
  info.format = AdFormat::RewardedVideo;
  // Holds info by reference only while this method runs; the posted notification copies it, since
  // it is handled after the method has returned.
  auto fail = [this, &info](int code, const char* message) {
    AdError error{code, message, kRewardedUnit};
    Post([this, error, info] { rewardedVideoShowFailed.Emit(error, info); });
  };
  if (!Started()) return fail(aderror::kNotStarted, "the ad network has not started");
  if (FullScreenBusy()) return fail(aderror::kAnotherAdShowing, "another ad is on screen");
  if (video_ != VideoState::Available)
    return fail(aderror::kNotReady, "no rewarded video is available; load one first");
  // Showing uses the video up. The next automatic load begins when this one closes, not here.
  video_ = VideoState::None;
  FullScreen show;
  show.format = AdFormat::RewardedVideo;
  show.info = info;
  BeginFullScreen(show);
  Post([this, info] { rewardedVideoOpened.Emit(info); });
  Post([this] { rewardedVideoUnavailable.Emit(); });
  PostImpression(info, "");
}

// ---- ad objects -------------------------------------------------------------------------------

std::shared_ptr<BannerAd> AdNetwork::CreateBanner(const BannerRequest& request) {
  auto banner = std::make_shared<BannerAd>(BannerAd::Key(), *this, request);
  // The network keeps weak pointers only, so the caller's shared pointer decides how long a banner
  // lives. Dead entries are cleared out at each creation, which keeps the list from growing.
  std::erase_if(banners_, [](const std::weak_ptr<BannerAd>& w) { return w.expired(); });
  banners_.push_back(banner);
  return banner;
}

std::shared_ptr<InterstitialAd> AdNetwork::CreateInterstitial(const std::string& adUnitId) {
  auto ad = std::make_shared<InterstitialAd>(InterstitialAd::Key(), *this, adUnitId);
  // Interstitials follow the same rule as banners: listed weakly here, owned by whoever asked.
  std::erase_if(interstitials_, [](const std::weak_ptr<InterstitialAd>& w) { return w.expired(); });
  interstitials_.push_back(ad);
  return ad;
}

// Stops only the clocks in Advance. Taps are still handled and queued notifications still
// delivered while paused.
void AdNetwork::SetPaused(bool paused) { paused_ = paused; }

// ---- for the ad objects -----------------------------------------------------------------------

void AdNetwork::Post(std::function<void()> notification) { queue_.push_back(std::move(notification)); }

// Never fires from inside this call: even a delay of 0 waits for the next Advance that has time to
// count.
void AdNetwork::After(double seconds, std::function<void()> fire) { timers_.push_back({seconds, std::move(fire)}); }

// The draw comes first, so each call uses one random number whatever the rate is. The second test
// makes a rate of 1 certain to fill, whatever was drawn.
bool AdNetwork::Fill() { return random_.Value() < options_.fillRate || options_.fillRate >= 1; }

AdInfo AdNetwork::NewAdInfo(AdFormat format, const std::string& adUnitId) {
  AdInfo info;
  info.format = format;
  info.adUnitId = adUnitId;
  ++auctions_;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string tail;
  for (int i = 0; i < 6; ++i) tail += kHex[random_.Range(0, 16)];
  // The running number keeps ids of one network apart even if two random tails are equal; the
  // third auction might be "a3-0f9c21".
  info.auctionId = Str("a", auctions_, "-", tail);
  // Cents per thousand impressions, like real ads: 0.0005 .. 0.02 dollars for one.
  info.revenue = std::round(random_.Range(5.0f, 200.0f)) / 10000.0;
  return info;
}

void AdNetwork::PostImpression(const AdInfo& info, const std::string& placement) {
  ImpressionData data;
  data.ad = info;
  data.placement = placement;
  nlohmann::json all = {{"auctionId", info.auctionId},
                        {"adFormat", AdFormatName(info.format)},
                        {"adUnitId", info.adUnitId},
                        {"adNetwork", info.adNetwork},
                        {"instanceName", info.instanceName},
                        {"country", info.country},
                        {"placement", placement},
                        {"revenue", info.revenue},
                        {"precision", info.precision}};
  // Written on one line. Bytes that are not valid UTF-8, for example in an ad unit id, are
  // replaced; the default handling would throw.
  data.allData = all.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  Post([this, data] { impressionDataReady.Emit(data); });
}

// Overwrites whatever is on screen without a closed notification, so the caller must first check
// that no full-screen ad is up, as ShowRewardedVideo does.
void AdNetwork::BeginFullScreen(FullScreen show) { fullScreen_ = std::move(show); }

// Takes the ad off screen without posting anything, and only if it is this very interstitial; a
// video or another interstitial stays.
void AdNetwork::DropFullScreen(const InterstitialAd* ad) {
  if (fullScreen_ && fullScreen_->format == AdFormat::Interstitial && fullScreen_->interstitial.lock().get() == ad) {
    fullScreen_.reset();
  }
}

// ---- the frame --------------------------------------------------------------------------------

void AdNetwork::DeliverNotifications(World& world) {
  // A tap source, when set, replaces the input service completely. Both ways lead to TapAt.
  if (tapSource_) {
    for (Vec2 tap : tapSource_()) TapAt(tap);
  } else if (Input* input = world.GetService<Input>()) {
    // Made once, on the first frame that has an input service. It lets the input ask whether a
    // pixel lies under an ad.
    if (!cover_) {
      cover_ = std::make_shared<const Input::PointerCover>([this](Vec2 pixel) { return Covers(pixel); });
      input->SetPointerCover(cover_);
    }
    // A copy: a tap's handling never changes the input, but the list must not move under us.
    std::vector<Touch> touches = input->AllTouches();
    for (const Touch& t : touches) {
      // Only the start of a touch counts, so a finger held or dragged over an ad is one tap.
      if (t.phase == TouchPhase::Began) TapAt(t.position);
    }
  }
  // Runs after the taps and before the delivery, so what either of them posts reaches the game in
  // this same frame. Unscaled time keeps ads running when the game sets its time scale to 0.
  Advance(world.time().unscaledDeltaTime);
  // Notifications posted while these are handled wait for the next frame.
  std::vector<std::function<void()>> batch;
  // Handlers may post while the batch runs; pushing into the vector being walked could move its
  // elements.
  batch.swap(queue_);
  for (auto& notify : batch) notify();
}

void AdNetwork::Advance(double seconds) {
  if (paused_ || seconds <= 0) return;
  std::vector<Timer> running;
  // Timers set by a callback below land in the fresh list and so start counting with the next
  // step, not with the seconds already spent in this one.
  running.swap(timers_);
  std::vector<std::function<void()>> due;
  for (Timer& t : running) {
    t.remaining -= seconds;
    // Ten steps of 0.1 may leave a tiny rest of a one-second timer; the tolerance fires it now,
    // not a frame late.
    if (t.remaining <= kTimeEpsilon) {
      due.push_back(std::move(t.fire));
    } else {
      timers_.push_back(std::move(t));
    }
  }
  // Run only once the waiting timers are back in the list, so callbacks can add new ones without
  // disturbing the loop above.
  for (auto& fire : due) fire();

  if (fullScreen_) {
    fullScreen_->elapsed += seconds;
    // The flag makes the reward come once, although the video stays on screen until it is closed.
    // With a length of 5 seconds it is posted at the step that brings elapsed to 5.
    if (fullScreen_->format == AdFormat::RewardedVideo && !fullScreen_->rewardGiven &&
        fullScreen_->elapsed + kTimeEpsilon >= options_.videoSeconds) {
      fullScreen_->rewardGiven = true;
      Post([this, info = fullScreen_->info] { rewardedVideoRewarded.Emit(Placement{}, info); });
    }
  }
}

// Needs an ad on screen, since the optional is read unchecked; TapAt calls it only after that
// test.
void AdNetwork::CloseFullScreen() {
  FullScreen show = std::move(*fullScreen_);
  // Emptied before anything else is told, so the code called below already finds the screen free.
  fullScreen_.reset();
  if (show.format == AdFormat::RewardedVideo) {
    Post([this, info = show.info] { rewardedVideoClosed.Emit(info); });
    // The closed notification is queued first and therefore arrives before any news of the next
    // video.
    if (autoLoadVideos_) LoadRewardedVideo();
  } else if (auto ad = show.interstitial.lock()) {
    // An interstitial whose owner has let go of it is closed without a notification.
    ad->Closed(show.info);
  }
}

// ---- on screen --------------------------------------------------------------------------------

std::optional<AdFormat> AdNetwork::FullScreenFormat() const {
  return fullScreen_ ? std::optional<AdFormat>(fullScreen_->format) : std::nullopt;
}

std::optional<Rect> AdNetwork::FullScreenCard() const {
  if (!fullScreen_) return std::nullopt;
  // Worked out anew on each call, so the card follows a change of screen size or safe area.
  return adoverlay::LayOut(Screen::Width(), Screen::Height(), Screen::SafeArea()).card;
}

// Empty while the button cannot be used. Drawing and tap handling both ask here, so the button
// appears and starts to work at the same moment.
std::optional<Rect> AdNetwork::CloseButton() const {
  if (!fullScreen_) return std::nullopt;
  // A video may be left at any time (it then earns nothing); an interstitial only after a moment.
  bool shown = fullScreen_->format == AdFormat::RewardedVideo ||
               fullScreen_->elapsed + kTimeEpsilon >= options_.closeButtonSeconds;
  if (!shown) return std::nullopt;
  return adoverlay::LayOut(Screen::Width(), Screen::Height(), Screen::SafeArea()).closeButton;
}

double AdNetwork::VideoSecondsLeft() const {
  if (!fullScreen_ || fullScreen_->format != AdFormat::RewardedVideo) return 0;
  // Elapsed time goes on past the video's end, so the difference is held at 0.
  return std::max(0.0, options_.videoSeconds - fullScreen_->elapsed);
}

// Returns whether an ad took the tap. The close button is tried first because its spot is left out
// of the card's clickable area below.
bool AdNetwork::TapAt(Vec2 pixel) {
  if (fullScreen_) {
    if (auto close = CloseButton(); close && close->Contains(pixel)) {
      CloseFullScreen();
      return true;
    }
    // Cannot be empty here, as a full-screen ad is known to be up.
    Rect card = *FullScreenCard();
    Rect closeSpot = adoverlay::LayOut(Screen::Width(), Screen::Height(), Screen::SafeArea()).closeButton;
    // The spot where the close button will appear is not a click, so nobody clicks by accident.
    if (card.Contains(pixel) && !closeSpot.Contains(pixel)) {
      if (fullScreen_->format == AdFormat::RewardedVideo) {
        Post([this, info = fullScreen_->info] { rewardedVideoClicked.Emit(Placement{}, info); });
      } else if (auto ad = fullScreen_->interstitial.lock()) {
        ad->Tapped(fullScreen_->info);
      }
    }
    return true;  // a full-screen ad covers the game
  }
  // Expanded banners get the tap before all others, in a pass of their own, so the order of
  // creation does not decide between an expanded banner and a plain one under it.
  for (auto& weak : banners_) {
    if (auto b = weak.lock(); b && b->IsExpanded() && b->Tap(pixel)) return true;
  }
  for (auto& weak : banners_) {
    if (auto b = weak.lock(); b && b->Tap(pixel)) return true;
  }
  return false;
}

// Answers the input's question without any effect, unlike TapAt. A full-screen ad covers every
// pixel; a banner covers its expanded or its normal rectangle, whichever it shows now.
bool AdNetwork::Covers(Vec2 pixel) const {
  if (fullScreen_) return true;
  for (auto& weak : banners_) {
    auto b = weak.lock();
    if (b && b->IsShown() && (b->IsExpanded() ? b->ExpandedRect() : b->ScreenRect()).Contains(pixel)) return true;
  }
  return false;
}

std::vector<Quad2D> AdNetwork::OverlayQuads() const {
  std::vector<Quad2D> out;
  for (auto& weak : banners_) {
    if (auto b = weak.lock()) b->AddQuads(out);
  }
  if (!fullScreen_) return out;
  using namespace adoverlay;
  FullScreenLayout l = LayOut(Screen::Width(), Screen::Height(), Screen::SafeArea());
  // Smaller depth lies nearer the viewer: the dimmed screen at d, the card at d - 1, its contents
  // at d - 2 and the close button at d - 3.
  const float d = kFullScreenDepth;
  bool video = fullScreen_->format == AdFormat::RewardedVideo;
  AddRect(out, l.screen, Color{0, 0, 0, 0.85f}, d);
  AddRect(out, l.card, video ? Color{0.35f, 0.2f, 0.6f, 1} : Color{0.1f, 0.45f, 0.55f, 1}, d - 1);
  // The advertised thing: a large block, and a call-to-action bar under it.
  Rect art{l.card.x + l.card.width * 0.15f, l.card.y + l.card.height * 0.2f, l.card.width * 0.7f, l.card.height * 0.4f};
  AddRect(out, art, Color{0.95f, 0.75f, 0.2f, 1}, d - 2);
  Rect action{l.card.x + l.card.width * 0.25f, l.card.y + l.card.height * 0.7f, l.card.width * 0.5f,
              l.card.height * 0.08f};
  AddRect(out, action, Color{0.15f, 0.7f, 0.3f, 1}, d - 2);
  AddRect(out, l.badge, Color{1, 0.85f, 0, 1}, d - 2);
  if (video) {
    // The part still to play: 4 seconds into a 10-second video gives 0.6. A video of length 0 gets
    // an empty bar instead of a division by zero.
    float share = options_.videoSeconds > 0 ? static_cast<float>(VideoSecondsLeft() / options_.videoSeconds) : 0;
    AddProgressBar(out, l.countdownTrack, share, Color{1, 1, 1, 1}, d - 2);
  }
  if (CloseButton()) AddCloseButton(out, l.closeButton, d - 3);
  return out;
}

// Builds the quads afresh from the current state at each call, so nothing drawn has to be removed
// when an ad closes.
void AdNetwork::Render(World&) {
  for (const Quad2D& q : OverlayQuads()) DrawList2D::Current().Add(q);
}

}  // namespace platform
