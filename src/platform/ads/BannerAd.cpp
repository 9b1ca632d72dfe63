// BannerAd: loads through the network's clock and fill, shows as a strip, and on a tap opens into a
// full view (expanded) that closes again (collapsed) or leaves for the advertiser.
#include "platform/ads/BannerAd.h"

#include <algorithm>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdOverlay.h"
#include "platform/core/Log.h"
#include "platform/render/Screen.h"

namespace platform {

// Takes a banner from load to strip to full view. Load starts a timer on the network, LoadFinished
// asks for a fill, and Display follows once there is both an ad and the wish to show it (wanted_),
// whichever comes last. Signals go out through Notify, which queues them on the network. Tap and
// AddQuads use the same rectangles, so what is drawn is what reacts. The banner must be owned by a
// shared_ptr, because queued work finds it again through weak_from_this.
BannerAd::BannerAd(Key, AdNetwork& network, BannerRequest request) : network_(&network), request_(std::move(request)) {
  info_.format = AdFormat::Banner;
  info_.adUnitId = request_.adUnitId;
}

// The values are copied at the time of the call, so a later load that replaces info_ does not
// change a notification already queued.
template <typename... Args, typename... Values>
void BannerAd::Notify(Signal<Args...> BannerAd::*signal, Values... values) {
  if (!network_) return;
  std::weak_ptr<BannerAd> self = weak_from_this();
  network_->Post([self, signal, values...] {
    // Locking keeps the banner alive while listeners run, even if one of them drops the last other
    // reference. Checking destroyed_ at delivery also discards notifications queued before
    // Destroy.
    auto banner = self.lock();
    if (banner && !banner->destroyed_) (banner.get()->*signal).Emit(values...);
  });
}

bool BannerAd::Usable(const char* operation) {
  if (destroyed_) {
    if (!warnedDestroyed_) {
      log::Warning(Str("AdNetwork: banner ", request_.adUnitId, ": ", operation, " after Destroy is ignored"));
      warnedDestroyed_ = true;
    }
    return false;
  }
  return network_ != nullptr;
}

void BannerAd::Load() {
  if (!Usable("Load")) return;
  // Only a Hide made after the latest Load call holds back displayOnLoad; an earlier one is
  // forgotten here.
  hiddenSinceLoad_ = false;
  if (!network_->Started()) {
    Notify(&BannerAd::loadFailed, AdError{aderror::kNotStarted, "the ad network has not started", request_.adUnitId});
    return;
  }
  if (!IsAdUnitId(request_.adUnitId)) {
    Notify(&BannerAd::loadFailed, AdError{aderror::kInvalidAdUnit, "unknown ad unit id", request_.adUnitId});
    return;
  }
  // A repeated Load posts nothing of its own; the result of the running one answers both.
  if (loading_) return;
  loading_ = true;
  std::weak_ptr<BannerAd> self = weak_from_this();
  network_->After(network_->Options().loadSeconds, [self] {
    if (auto banner = self.lock()) banner->LoadFinished();
  });
}

void BannerAd::LoadFinished() {
  if (destroyed_ || !loading_ || !network_) return;
  loading_ = false;
  // On no fill wanted_ stays as it is too, so a Show made during this load takes effect at the
  // next load that fills.
  if (!network_->Fill()) {
    // A banner already showing keeps its ad.
    Notify(&BannerAd::loadFailed, AdError{aderror::kNoFill, "no ad to show", request_.adUnitId});
    return;
  }
  loaded_ = true;
  info_ = network_->NewAdInfo(AdFormat::Banner, request_.adUnitId);
  Notify(&BannerAd::loaded, info_);
  if (request_.displayOnLoad && !hiddenSinceLoad_) wanted_ = true;
  // A banner already on show passes here on each successful reload, so the new ad gets its own
  // displayed notification and impression.
  if (wanted_) Display();
}

void BannerAd::Display() {
  Notify(&BannerAd::displayed, info_);
  network_->PostImpression(info_, request_.placement);
}

void BannerAd::Show() {
  if (!Usable("Show")) return;
  if (loaded_) {
    // Only the change to wanted counts, so calling Show twice in a row posts one impression.
    if (!wanted_) {
      wanted_ = true;
      Display();
    }
    return;
  }
  if (loading_) {
    wanted_ = true;
    return;
  }
  Notify(&BannerAd::displayFailed,
         AdError{aderror::kNotReady, "the banner has no ad loaded; load it first", request_.adUnitId});
}

void BannerAd::Hide() {
  if (!Usable("Hide")) return;
  hiddenSinceLoad_ = true;
  wanted_ = false;
  // Closing the full view here gives listeners the collapsed that pairs with the earlier expanded.
  if (expanded_) {
    expanded_ = false;
    Notify(&BannerAd::collapsed, info_);
  }
}

// The timer of a running load still fires afterwards; LoadFinished then returns at once.
void BannerAd::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  wanted_ = loading_ = expanded_ = false;
}

Rect BannerAd::ScreenRect() const {
  Rect area = request_.respectSafeArea
                  ? Screen::SafeArea()
                  : Rect{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  // A 320x50 banner at the bottom of a 1080x1920 area lands at x 380, y 1870. An area only 300
  // wide cuts the strip to 300.
  float w = std::min(static_cast<float>(request_.size.width), area.width);
  float h = std::min(static_cast<float>(request_.size.height), area.height);
  float x = area.x + (area.width - w) / 2;
  float y = request_.position == BannerPosition::TopCenter ? area.y : area.y + area.height - h;
  return {x, y, w, h};
}

Rect BannerAd::ExpandedRect() const {
  return adoverlay::LayOut(Screen::Width(), Screen::Height(), Screen::SafeArea()).card;
}

Rect BannerAd::ExpandedCloseButton() const {
  return adoverlay::LayOut(Screen::Width(), Screen::Height(), Screen::SafeArea()).closeButton;
}

Rect BannerAd::ExpandedVisitButton() const {
  Rect card = ExpandedRect();
  return {card.x + card.width * 0.25f, card.y + card.height * 0.7f, card.width * 0.5f, card.height * 0.1f};
}

bool BannerAd::Tap(Vec2 pixel) {
  if (!IsShown()) return false;
  if (expanded_) {
    if (ExpandedCloseButton().Contains(pixel)) {
      expanded_ = false;
      Notify(&BannerAd::collapsed, info_);
    } else if (ExpandedVisitButton().Contains(pixel)) {
      Notify(&BannerAd::leftApplication, info_);
    }
    // The open view takes taps anywhere on screen, even beside the card, so none fall through to
    // the game.
    return true;
  }
  if (!ScreenRect().Contains(pixel)) return false;
  expanded_ = true;
  Notify(&BannerAd::clicked, info_);
  Notify(&BannerAd::expanded, info_);
  return true;
}

void BannerAd::AddQuads(std::vector<Quad2D>& out) const {
  if (!IsShown()) return;
  using namespace adoverlay;
  Rect strip = ScreenRect();
  AddRect(out, strip, Color{0.08f, 0.1f, 0.2f, 1}, kBannerDepth);
  float pad = strip.height * 0.15f;
  Rect badge{strip.x + pad, strip.y + pad, strip.height * 0.9f, strip.height - 2 * pad};
  AddRect(out, badge, Color{1, 0.85f, 0, 1}, kBannerDepth - 1);
  // On a 320x50 strip pad is 7.5 and the badge 45 wide, leaving 252.5 for the art; the three pads
  // are left, between and right.
  Rect art{badge.x + badge.width + pad, strip.y + pad, strip.width - badge.width - 3 * pad, strip.height - 2 * pad};
  AddRect(out, art, Color{0.2f, 0.55f, 0.9f, 1}, kBannerDepth - 1);
  if (!expanded_) return;
  // The backdrop at 15 covers the strip at 20 and 19, the card follows at 14 and the buttons at
  // 13, all still behind full-screen ads at 10.
  const float d = kFullScreenDepth + 5;
  AddRect(out, {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}, Color{0, 0, 0, 0.8f},
          d);
  AddRect(out, ExpandedRect(), Color{0.2f, 0.55f, 0.9f, 1}, d - 1);
  AddVisitButton(out, ExpandedVisitButton(), d - 2);
  AddCloseButton(out, ExpandedCloseButton(), d - 2);
}

}  // namespace platform
