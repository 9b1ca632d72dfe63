// The pacing of interstitials over the game's breaks, with and without an ad manager.
#include <gtest/gtest.h>

#include <vector>

#include "monetisation/AdsTestWorld.h"
#include "monetisation/CommonFunctions.h"

namespace game {
namespace {

using InterstitialPacingTest = adstest::AdsWorld;

TEST_F(InterstitialPacingTest, BreaksTwoFiveAndEightRequestAnInterstitial) {
  AdsManager* ads = ReadyManager();
  std::vector<int> requested;
  for (int breakNumber = 1; breakNumber <= 9; ++breakNumber) {
    if (RequestsInterstitial(*ads, [this] { CommonFunctions::showTurnAds(*world); })) requested.push_back(breakNumber);
  }
  EXPECT_EQ(requested, (std::vector<int>{2, 5, 8}));
  EXPECT_EQ(AdsManager::counter, 0) << "the turn counter of the manager is another counter";
}

TEST_F(InterstitialPacingTest, FirstRequestOnlyLoadsSoTheAdShowsThreeBreaksLater) {
  AdsManager* ads = ReadyManager();
  CommonFunctions::showTurnAds(*world);  // entering level selection
  CommonFunctions::showTurnAds(*world);  // failing a level: requested, but nothing is loaded yet
  EXPECT_TRUE(ads->interstitialAd->IsLoading());
  EXPECT_FALSE(network->FullScreenFormat());
  Seconds(0.3);
  CommonFunctions::showTurnAds(*world);  // entering level selection again
  EXPECT_FALSE(network->FullScreenFormat());
  CommonFunctions::showTurnAds(*world);
  CommonFunctions::showTurnAds(*world);
  EXPECT_EQ(network->FullScreenFormat(), platform::AdFormat::Interstitial);
}

TEST_F(InterstitialPacingTest, WithoutAManagerTheCycleMovesOnAndNothingHappens) {
  Network();
  for (int i = 0; i < 5; ++i) CommonFunctions::showTurnAds(*world);
  EXPECT_EQ(CommonFunctions::PacingPosition(), 2);
  CommonFunctions::showBannerAds(*world);
  Seconds(1);
  EXPECT_TRUE(network->OverlayQuads().empty());
  EXPECT_EQ(network->PendingNotifications(), 0u);

  // A manager arriving later finds the cycle where it was: the next break is the 6th (no request).
  AdsManager* ads = ReadyManager();
  EXPECT_FALSE(RequestsInterstitial(*ads, [this] { CommonFunctions::showTurnAds(*world); }));
  EXPECT_FALSE(RequestsInterstitial(*ads, [this] { CommonFunctions::showTurnAds(*world); }));
  EXPECT_TRUE(RequestsInterstitial(*ads, [this] { CommonFunctions::showTurnAds(*world); }));
}

}  // namespace
}  // namespace game
