// A banner ad object of our ad network: a strip of the given size at the top or bottom centre of the
// screen. Made by AdNetwork::CreateBanner; every notification comes through the network's queue.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/core/Signal.h"
#include "platform/render/Draw2D.h"

namespace platform {

class AdNetwork;

struct BannerRequest {
  std::string adUnitId;
  BannerSize size;
  BannerPosition position = BannerPosition::BottomCenter;
  std::string placement;        // empty: none
  bool displayOnLoad = true;    // show as soon as an ad has loaded
  bool respectSafeArea = true;  // keep clear of notches and rounded corners
};

class BannerAd : public std::enable_shared_from_this<BannerAd> {
 public:
  struct Key {  // only the network makes banners
   private:
    friend class AdNetwork;
    Key() = default;
  };
  BannerAd(Key, AdNetwork& network, BannerRequest request);

  // Fetches an ad (again, if one is loaded: the strip then changes to the new one).
  void Load();
  // Puts the loaded ad on screen, or the next one to load.
  void Show();
  void Hide();
  // Takes the banner off screen for good; every later call is ignored and nothing more is reported.
  void Destroy();

  bool IsLoaded() const { return loaded_; }
  bool IsLoading() const { return loading_; }
  // On screen now.
  bool IsShown() const { return !destroyed_ && loaded_ && wanted_; }
  bool IsExpanded() const { return expanded_; }
  bool IsDestroyed() const { return destroyed_; }
  const BannerRequest& Request() const { return request_; }
  // Where the strip is, in window pixels: inside the safe area when asked, centred.
  Rect ScreenRect() const;
  // While expanded: the full view, its close button and its button that leaves for the advertiser.
  Rect ExpandedRect() const;
  Rect ExpandedCloseButton() const;
  Rect ExpandedVisitButton() const;

  Signal<const AdInfo&> loaded;
  Signal<const AdError&> loadFailed;
  Signal<const AdInfo&> displayed;
  Signal<const AdError&> displayFailed;
  Signal<const AdInfo&> clicked;
  Signal<const AdInfo&> collapsed;
  Signal<const AdInfo&> leftApplication;
  Signal<const AdInfo&> expanded;

 private:
  friend class AdNetwork;
  void LoadFinished();
  void Display();
  bool Usable(const char* operation);
  // True when the tap landed on this banner.
  bool Tap(Vec2 pixel);
  void AddQuads(std::vector<Quad2D>& out) const;
  // Notifications are dropped once the banner is destroyed.
  template <typename... Args, typename... Values>
  void Notify(Signal<Args...> BannerAd::*signal, Values... values);

  AdNetwork* network_;  // cleared when the network goes first
  BannerRequest request_;
  AdInfo info_;
  bool loaded_ = false;
  bool loading_ = false;
  bool wanted_ = false;
  // Hidden since the last load began: the load must not bring the banner back on its own.
  bool hiddenSinceLoad_ = false;
  bool expanded_ = false;
  bool destroyed_ = false;
  bool warnedDestroyed_ = false;
};

}  // namespace platform
