// An interstitial ad object of our ad network: a full-screen ad whose close button shows after a few
// seconds. Made by AdNetwork::CreateInterstitial; every notification comes through the network's queue.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/core/Signal.h"

namespace platform {

class AdNetwork;

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
 public:
  struct Key {  // only the network makes interstitials
   private:
    friend class AdNetwork;
    Key() = default;
  };
  InterstitialAd(Key, AdNetwork& network, std::string adUnitId);

  // Fetches an ad. Loading while one is ready fetches a better one and reports `infoChanged`.
  void Load();
  bool IsReady() const { return ready_ && !destroyed_; }
  // Shows the ready ad over everything; it is used up by being shown.
  void Show(const std::string& placement = "");
  // Every later call is ignored and nothing more is reported.
  void Destroy();

  bool IsLoading() const { return loading_; }
  bool IsDestroyed() const { return destroyed_; }
  const std::string& AdUnitId() const { return adUnitId_; }

  Signal<const AdInfo&> loaded;
  Signal<const AdError&> loadFailed;
  Signal<const AdInfo&> displayed;
  Signal<const AdError&> displayFailed;
  Signal<const AdInfo&> clicked;
  Signal<const AdInfo&> closed;
  Signal<const AdInfo&> infoChanged;

 private:
  friend class AdNetwork;
  void LoadFinished();
  void Tapped(const AdInfo& info);
  void Closed(const AdInfo& info);
  bool Usable(const char* operation);
  template <typename... Args, typename... Values>
  void Notify(Signal<Args...> InterstitialAd::*signal, Values... values);

  AdNetwork* network_;  // cleared when the network goes first
  std::string adUnitId_;
  AdInfo info_;
  bool ready_ = false;
  bool loading_ = false;
  bool destroyed_ = false;
  bool warnedDestroyed_ = false;
};

}  // namespace platform
