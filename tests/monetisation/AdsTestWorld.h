// A fresh World with our ad network as a service, the monetisation types registered and the shipped
// ad settings, for the ad manager and pacing tests. Class-wide counters start a new run.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "monetisation/AdsManager.h"
#include "monetisation/CommonFunctions.h"
#include "monetisation/MonetisationTypes.h"
#include "platform/ads/AdNetwork.h"
#include "platform/app/DeviceInfo.h"
#include "platform/app/Settings.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"

namespace adstest {

inline platform::AdNetworkOptions FastOptions() {
  platform::AdNetworkOptions o;
  o.startSeconds = 0.1;
  o.loadSeconds = 0.2;
  o.closeButtonSeconds = 1;
  o.videoSeconds = 2;
  return o;
}

class AdsWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::SetStderr(false);
    platform::Settings::Get().MergeFile(std::string(QUORVEL_SOURCE_ASSETS) + "/settings.json");
    game::RegisterMonetisationTypes();
    platform::DeviceInfo::SetPlatform(platform::RuntimePlatform::Desktop);
    platform::Screen::Set(540, 960);
    // A new run: the pacing cycle and the turn counter start at 0. The cycle moves only by breaks,
    // and with no manager alive they request nothing.
    world = std::make_unique<platform::World>();
    ASSERT_FALSE(game::AdsManager::Instance(*world));
    while (game::CommonFunctions::PacingPosition() != 0) game::CommonFunctions::showTurnAds(*world);
    game::AdsManager::counter = 0;
    world->scenes().NewEmptyScene("LevelSelection");
  }
  void TearDown() override {
    world.reset();
    platform::DeviceInfo::SetPlatform(platform::RuntimePlatform::Desktop);
    platform::log::SetStderr(true);
  }

  platform::AdNetwork& Network(platform::AdNetworkOptions options = FastOptions()) {
    network = world->AddService(std::make_unique<platform::AdNetwork>(options));
    return *network;
  }
  game::AdsManager* Manager(const std::string& name = "AdsManager") {
    return world->CreateObject(name)->AddComponent<game::AdsManager>();
  }
  // A network, a manager, and frames until the network has started and the ad objects exist.
  game::AdsManager* ReadyManager(platform::AdNetworkOptions options = FastOptions()) {
    if (!network) Network(options);
    game::AdsManager* ads = Manager();
    Seconds(options.startSeconds + 0.04);
    EXPECT_TRUE(ads->interstitialAd) << "the ad objects were not made";
    return ads;
  }
  // Another run's World: nothing of the old one is left, the class-wide counters go on.
  void NewWorld() {
    network = nullptr;
    world = std::make_unique<platform::World>();
    world->scenes().NewEmptyScene("LevelSelection");
  }
  void Seconds(double s) { world->Step(static_cast<int>(s / 0.02 + 0.5), 0.02f); }
  static platform::Vec2 Centre(platform::Rect r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

  // Lets a load finish and closes an ad on screen, so the next request starts from rest.
  void Settle() {
    Seconds(0.3);
    if (network->FullScreenFormat()) {
      Seconds(1.1);
      network->TapAt(Centre(*network->CloseButton()));
      Seconds(0.3);
    }
  }
  // Whether `request` asked the ad network for an interstitial: it started a load or showed one.
  template <typename F>
  bool RequestsInterstitial(game::AdsManager& ads, F request) {
    Settle();
    bool before = ads.interstitialAd->IsLoading() || network->FullScreenFormat().has_value();
    EXPECT_FALSE(before);
    request();
    return ads.interstitialAd->IsLoading() || network->FullScreenFormat() == platform::AdFormat::Interstitial;
  }

  std::unique_ptr<platform::World> world;
  platform::AdNetwork* network = nullptr;
};

}  // namespace adstest
