// InterstitialAd: loads through the network's clock and fill and hands itself to the network to be
// shown full screen; the network tells it of taps and of the close.
#include "platform/ads/InterstitialAd.h"

#include "platform/ads/AdNetwork.h"
#include "platform/core/Log.h"

namespace platform {

InterstitialAd::InterstitialAd(Key, AdNetwork& network, std::string adUnitId)
    : network_(&network), adUnitId_(std::move(adUnitId)) {
  info_.format = AdFormat::Interstitial;
  info_.adUnitId = adUnitId_;
}

// Hands the emission to the network's queue with a weak reference and copies of the values. The
// checks run when the queue gets to it, so a notification posted before Destroy but delivered
// after it is dropped, and a queued one does not keep the ad alive.
template <typename... Args, typename... Values>
void InterstitialAd::Notify(Signal<Args...> InterstitialAd::*signal, Values... values) {
  if (!network_) return;
  std::weak_ptr<InterstitialAd> self = weak_from_this();
  network_->Post([self, signal, values...] {
    auto ad = self.lock();
    if (ad && !ad->destroyed_) (ad.get()->*signal).Emit(values...);
  });
}

bool InterstitialAd::Usable(const char* operation) {
  if (destroyed_) {
    if (!warnedDestroyed_) {
      log::Warning(Str("AdNetwork: interstitial ", adUnitId_, ": ", operation, " after Destroy is ignored"));
      warnedDestroyed_ = true;
    }
    return false;
  }
  // Without a network the call is refused silently; only use after Destroy is logged, and that
  // once per ad.
  return network_ != nullptr;
}

void InterstitialAd::Load() {
  if (!Usable("Load")) return;
  if (!network_->Started()) {
    Notify(&InterstitialAd::loadFailed, AdError{aderror::kNotStarted, "the ad network has not started", adUnitId_});
    return;
  }
  if (!IsAdUnitId(adUnitId_)) {
    Notify(&InterstitialAd::loadFailed, AdError{aderror::kInvalidAdUnit, "unknown ad unit id", adUnitId_});
    return;
  }
  // A second Load during a load joins the first, so the pair gives one result.
  if (loading_) return;
  loading_ = true;
  std::weak_ptr<InterstitialAd> self = weak_from_this();
  network_->After(network_->Options().loadSeconds, [self] {
    if (auto ad = self.lock()) ad->LoadFinished();
  });
}

void InterstitialAd::LoadFinished() {
  // State may have changed during the wait: Destroy clears loading_, and the network pointer may
  // have been cleared.
  if (destroyed_ || !loading_ || !network_) return;
  loading_ = false;
  bool filled = network_->Fill();
  if (ready_) {
    // A fresh fetch over a ready ad: a better one replaces it, none leaves it as it was.
    if (filled) {
      info_ = network_->NewAdInfo(AdFormat::Interstitial, adUnitId_);
      Notify(&InterstitialAd::infoChanged, info_);
    }
    return;
  }
  if (!filled) {
    Notify(&InterstitialAd::loadFailed, AdError{aderror::kNoFill, "no ad to show", adUnitId_});
    return;
  }
  ready_ = true;
  info_ = network_->NewAdInfo(AdFormat::Interstitial, adUnitId_);
  Notify(&InterstitialAd::loaded, info_);
}

void InterstitialAd::Show(const std::string& placement) {
  if (!Usable("Show")) return;
  if (!ready_) {
    Notify(&InterstitialAd::displayFailed,
           AdError{aderror::kNotReady, "no interstitial is loaded; load one first", adUnitId_});
    return;
  }
  if (network_->FullScreenBusy()) {
    Notify(&InterstitialAd::displayFailed, AdError{aderror::kAnotherAdShowing, "another ad is on screen", adUnitId_});
    return;
  }
  // Cleared before the ad goes up, so a second Show needs another load, which may already run
  // while this ad is on screen.
  ready_ = false;
  AdNetwork::FullScreen show;
  show.format = AdFormat::Interstitial;
  show.info = info_;
  // A weak reference, so being on screen does not keep the ad object alive.
  show.interstitial = weak_from_this();
  network_->BeginFullScreen(show);
  Notify(&InterstitialAd::displayed, info_);
  network_->PostImpression(info_, placement);
}

void InterstitialAd::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  ready_ = loading_ = false;
  if (network_) network_->DropFullScreen(this);
}

// The info comes from the caller rather than from info_, because a load finished while the ad was
// on screen has already put the next ad's details there.
void InterstitialAd::Tapped(const AdInfo& info) { Notify(&InterstitialAd::clicked, info); }

void InterstitialAd::Closed(const AdInfo& info) { Notify(&InterstitialAd::closed, info); }

}  // namespace platform
