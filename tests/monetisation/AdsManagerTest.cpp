// The ad manager in front of our ad network: single instance, start, the four ways to show an ad,
// the turn counter, the reward callback and the unit ids by platform.
#include "monetisation/AdsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "monetisation/AdsTestWorld.h"
#include "platform/core/Log.h"

namespace game {
namespace {

using adstest::AdsWorld;
using platform::AdFormat;

using AdsManagerTest = AdsWorld;

// Follows the start in two stages: the lines written by the first frame, then the completion event
// that creates the banner and interstitial objects. The network is made before the log capture, so
// its own creation adds nothing to the lines whose first and last entries are compared.
TEST_F(AdsManagerTest, StartSequenceLogsAndStartsTheNetworkWithRewardedVideoOnly) {
  Network();
  platform::LogCapture log;
  AdsManager* ads = Manager();
  EXPECT_EQ(AdsManager::Instance(*world).Get(), ads);
  EXPECT_TRUE(ads->object().KeptAcrossLoads());
  world->Step(1, 0.02f);
  std::vector<std::string> lines;
  for (const auto& line : log.Lines()) lines.push_back(line.text);
  // Guards front() and back() below, which must not be called on an empty vector.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(), "QuorvelScript: ValidateIntegration");
  EXPECT_EQ(log.Count("AdNetwork: integration check of quorvel-ads 1.0.0"), 1);
  EXPECT_EQ(log.Count("QuorvelScript: plug-in version quorvel-ads 1.0.0"), 1);
  EXPECT_EQ(lines.back(), "QuorvelScript: ads initialization");
  EXPECT_FALSE(ads->bannerAd) << "nothing is made before the network is ready";
  // With the frame above this makes about 0.16 s, enough for the test network to report that it
  // has started.
  Seconds(0.14);
  EXPECT_EQ(log.Count("QuorvelScript: I got SdkInitializationCompletedEvent SdkConfiguration{formats=[rewarded_video], "
                      "country=ZZ}"),
            1);
  ASSERT_TRUE(ads->bannerAd);
  ASSERT_TRUE(ads->interstitialAd);
  // Making the ad objects and loading them are separate steps: a load begins only when an ad is
  // asked for.
  EXPECT_FALSE(ads->bannerAd->IsLoading()) << "nothing is loaded by the start";
  EXPECT_FALSE(ads->interstitialAd->IsLoading());
}

TEST_F(AdsManagerTest, UnitIdsFollowThePlatform) {
  struct Case {
    platform::RuntimePlatform platform;
    const char* banner;
    const char* interstitial;
  };
  // The strings are kept in locals because the cases below hold only their c_str() pointers, which
  // stay valid as long as these strings live unchanged.
  const std::string androidBanner = platform::Settings::Get().GetString("ads.androidBannerUnitId");
  const std::string androidInterstitial = platform::Settings::Get().GetString("ads.androidInterstitialUnitId");
  const std::string iosBanner = platform::Settings::Get().GetString("ads.iosBannerUnitId");
  const std::string iosInterstitial = platform::Settings::Get().GetString("ads.iosInterstitialUnitId");
  // If both platforms shared an id, the cases could not show which one was picked, so equal
  // settings stop the test.
  ASSERT_NE(androidBanner, iosBanner);
  ASSERT_NE(androidInterstitial, iosInterstitial);
  const std::vector<Case> cases = {
      {platform::RuntimePlatform::IOS, iosBanner.c_str(), iosInterstitial.c_str()},
      {platform::RuntimePlatform::Android, androidBanner.c_str(), androidInterstitial.c_str()},
      {platform::RuntimePlatform::Desktop, androidBanner.c_str(), androidInterstitial.c_str()},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh world, since a manager left from the case before would still hold
    // the single instance. The platform is set before the manager is made, so its start already
    // sees it. Desktop expects the Android ids.
    NewWorld();
    platform::DeviceInfo::SetPlatform(c.platform);
    AdsManager* ads = ReadyManager();
    ASSERT_TRUE(ads->bannerAd);
    EXPECT_EQ(ads->bannerAd->Request().adUnitId, c.banner);
    EXPECT_EQ(ads->interstitialAd->AdUnitId(), c.interstitial);
    EXPECT_EQ(ads->bannerAdUnitId, c.banner);
    EXPECT_EQ(ads->interstitialAdUnitId, c.interstitial);
  }
}

// An interstitial takes two requests: one finds nothing loaded and starts the load, a later one
// shows what has arrived. The finished load does not open the ad by itself, which the empty
// full-screen format after 0.3 s confirms.
TEST_F(AdsManagerTest, FirstInterstitialRequestOnlyLoadsTheNextShowsIt) {
  AdsManager* ads = ReadyManager();
  platform::LogCapture log;
  ads->ShowInterstitialAd();
  EXPECT_TRUE(ads->interstitialAd->IsLoading());
  Seconds(0.3);
  EXPECT_FALSE(network->FullScreenFormat());
  EXPECT_EQ(log.Count("QuorvelScript: I got InterstitialOnAdLoadedEvent AdInfo{format=interstitial"), 1);
  ads->ShowInterstitialAd();
  EXPECT_EQ(network->FullScreenFormat(), AdFormat::Interstitial);
  // The display and impression events are looked for after one more frame. One impression gives
  // two lines, the readable form and the raw data, and they are counted separately.
  world->Step(1, 0.02f);
  EXPECT_EQ(log.Count("QuorvelScript: I got InterstitialOnAdDisplayedEvent"), 1);
  EXPECT_EQ(log.Count("QuorvelScript: I got ImpressionDataReadyEvent ToString(): ImpressionData{"), 1);
  EXPECT_EQ(log.Count("QuorvelScript: I got ImpressionDataReadyEvent allData: {\"adFormat\":\"interstitial\""), 1);
}

// The counter goes to 1 on an odd call and back to 0 on the even call that asks for the ad. Six
// calls therefore request on 2, 4 and 6 and leave 0, and a seventh leaves 1. The counter is
// static, so the test relies on it being 0 at the start; from 1 the requests would fall on 1, 3
// and 5.
TEST_F(AdsManagerTest, ShowTurnAdRequestsAnInterstitialOnEverySecondCall) {
  AdsManager* ads = ReadyManager();
  std::vector<int> requested;
  for (int call = 1; call <= 6; ++call) {
    if (RequestsInterstitial(*ads, [&] { ads->ShowTurnAd(); })) requested.push_back(call);
  }
  EXPECT_EQ(requested, (std::vector<int>{2, 4, 6}));
  EXPECT_EQ(AdsManager::counter, 0);
  ads->ShowTurnAd();
  EXPECT_EQ(AdsManager::counter, 1);
}

TEST_F(AdsManagerTest, BannerOnlyOnceTheNetworkIsReadyThenAtTheBottomAsWideAsTheScreen) {
  // A known screen whose safe area covers all of it makes the expected banner rectangle exact.
  platform::Screen::Set(1080, 1920);
  platform::Screen::SetSafeArea({0, 0, 1080, 1920});
  Network();
  AdsManager* ads = Manager();
  world->Step(1, 0.02f);
  // Both ways of asking, directly and through CommonFunctions, are tried before the network is
  // ready. Neither may fail, and neither may be remembered: half a second later there is still
  // nothing to draw.
  ads->ShowBannerAd();
  CommonFunctions::showBannerAds(*world);
  Seconds(0.06);
  EXPECT_FALSE(ads->bannerAd);
  Seconds(0.5);
  EXPECT_TRUE(network->OverlayQuads().empty()) << "the early requests were not kept for later";

  platform::LogCapture log;
  CommonFunctions::showBannerAds(*world);
  Seconds(0.22);
  ASSERT_TRUE(ads->bannerAd->IsShown());
  platform::Rect r = ads->bannerAd->ScreenRect();
  EXPECT_EQ(r.x, 0);
  // The banner is 50 high and y counts down from the top, so 1920 - 50 = 1870 puts its lower edge
  // on the bottom of the screen.
  EXPECT_EQ(r.y, 1870);
  EXPECT_EQ(r.width, 1080);
  EXPECT_EQ(r.height, 50);
  EXPECT_EQ(log.Count("QuorvelScript: I got BannerOnAdLoadedEvent AdInfo{format=banner"), 1);
  EXPECT_EQ(log.Count("QuorvelScript: I got BannerOnAdDisplayedEvent AdInfo{format=banner"), 1);

  ads->HideBannerAd();
  EXPECT_FALSE(ads->bannerAd->IsShown());
  ads->ShowBannerAd();
  // Showing after hiding brings the banner back at once while a new load runs behind it, so it is
  // loading and shown at the same time. When that load ends, the loaded line has been written
  // twice.
  EXPECT_TRUE(ads->bannerAd->IsLoading()) << "every request loads the banner again";
  EXPECT_TRUE(ads->bannerAd->IsShown());
  Seconds(0.22);
  EXPECT_EQ(log.Count("QuorvelScript: I got BannerOnAdLoadedEvent"), 2);
  // The screen size is static state that outlives this test, so a common size is left for whatever
  // runs next.
  platform::Screen::Set(540, 960);
  platform::Screen::SetSafeArea({0, 0, 540, 960});
}

// A second manager is neither destroyed nor promoted. It runs its start, finds the network already
// started, and gets no ad objects of its own. Because it is not kept across loads, the next scene
// change removes it, while the first manager lives on as the instance.
TEST_F(AdsManagerTest, SecondManagerLeavesInstanceOnTheFirstAndStaysInItsScene) {
  Network();
  AdsManager* first = Manager();
  // Lets the first manager's start finish before the capture begins, so the single initialization
  // line counted below belongs to the copy.
  Seconds(0.2);
  platform::LogCapture log;
  world->scenes().NewEmptyScene("Menu");
  AdsManager* second = Manager("AdsManager (copy)");
  world->Step(2, 0.02f);
  EXPECT_EQ(AdsManager::Instance(*world).Get(), first);
  EXPECT_FALSE(second->object().KeptAcrossLoads());
  EXPECT_FALSE(second->object().IsBeingDestroyed());
  EXPECT_EQ(log.Count("QuorvelScript: ads initialization"), 1) << "the copy still runs its start";
  EXPECT_EQ(log.Count("AdNetwork: already started"), 1);
  Seconds(0.5);
  EXPECT_FALSE(second->bannerAd);

  // The copy is gone after this load, so the pointer to it must not be used from here on.
  world->scenes().NewEmptyScene("LevelSelection");
  world->Step(1, 0.02f);
  EXPECT_EQ(AdsManager::Instance(*world).Get(), first) << "the first survives every scene change";
  EXPECT_EQ(world->FindAll<AdsManager>().size(), 1u) << "the copy went with its scene";
}

// When the network cannot start, the completion event does not come and both ad fields stay empty.
// Every show and hide call must cope with that, and a reward request must neither run its callback
// nor open an ad.
TEST_F(AdsManagerTest, FailedStartLeavesNoAdObjectsButRewardedRequestsStillReachTheNetwork) {
  platform::AdNetworkOptions o = adstest::FastOptions();
  o.startFails = true;
  Network(o);
  platform::LogCapture log;
  AdsManager* ads = Manager();
  Seconds(0.3);
  EXPECT_EQ(log.Count("QuorvelScript: I got SdkInitializationFailedEvent AdError{code=502, message=the ad network "
                      "could not be reached}"),
            1);
  ads->ShowBannerAd();
  ads->HideBannerAd();
  ads->ShowInterstitialAd();
  // Two calls in a row are needed, because only every second one goes on to ask for an
  // interstitial; one of them is sure to reach the missing ad object.
  ads->ShowTurnAd();
  ads->ShowTurnAd();
  EXPECT_FALSE(ads->bannerAd);
  EXPECT_FALSE(ads->interstitialAd);
  bool called = false;
  ads->ShowRewardAd([&](bool) { called = true; }, "UnlockLevel");
  Seconds(0.5);
  EXPECT_FALSE(called);
  EXPECT_FALSE(network->FullScreenFormat());
}

TEST_F(AdsManagerTest, DisablingTheManagerDestroysItsAdObjects) {
  AdsManager* ads = ReadyManager();
  // References are taken before the manager is disabled, so the same objects can be checked
  // afterwards and compared with what the fields still hold.
  auto banner = ads->bannerAd;
  auto interstitial = ads->interstitialAd;
  ads->SetEnabled(false);
  EXPECT_TRUE(banner->IsDestroyed());
  EXPECT_TRUE(interstitial->IsDestroyed());
  EXPECT_EQ(ads->bannerAd, banner) << "the fields keep their references";
  platform::LogCapture log;
  // The fields still point to destroyed ads, which is a different case from the empty fields
  // before a start. Requests through them must stay silent: nothing is drawn and no banner or
  // interstitial event is logged.
  ads->ShowBannerAd();
  ads->ShowInterstitialAd();
  Seconds(0.5);
  EXPECT_TRUE(network->OverlayQuads().empty());
  EXPECT_EQ(log.Count("QuorvelScript: I got Banner"), 0);
  EXPECT_EQ(log.Count("QuorvelScript: I got Interstitial"), 0);
}

TEST_F(AdsManagerTest, PauseIsLoggedAndPassedToTheNetwork) {
  ReadyManager();
  // Capturing after the manager is ready leaves out the lines of its start, so exactly two remain,
  // one for each change of pause state.
  platform::LogCapture log;
  world->SetApplicationPaused(true);
  EXPECT_TRUE(network->Paused());
  world->SetApplicationPaused(false);
  EXPECT_FALSE(network->Paused());
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].text, "QuorvelScript: OnApplicationPause = true");
  EXPECT_EQ(log.Lines()[1].text, "QuorvelScript: OnApplicationPause = false");
}

// Calls the event handlers directly with fixed values and compares the whole text, so a changed
// word or a second line in a handler fails its case. This test steps no frames itself, which keeps
// the network's own events out of the captured lines.
TEST_F(AdsManagerTest, EveryHandlerWritesItsOneLine) {
  platform::AdInfo info;
  info.format = AdFormat::Banner;
  info.adUnitId = "u1";
  info.auctionId = "a1";
  info.revenue = 0.002;
  const std::string infoText =
      "AdInfo{format=banner, adUnitId=u1, auctionId=a1, adNetwork=quorvel, instanceName=house, country=ZZ, "
      "revenue=0.002, precision=estimated}";
  // The text forms are checked first, so that a wrong ToString() stops the test here and is not
  // mistaken for a fault in the handlers. Country, network name, instance name and precision are
  // not set above and come from the defaults.
  ASSERT_EQ(info.ToString(), infoText);
  platform::AdError error{509, "no ad to show", "u1"};
  // The unit id appears because this error has one; the failed-start error in the earlier test is
  // printed without that part.
  const std::string errorText = "AdError{code=509, message=no ad to show, adUnitId=u1}";
  ASSERT_EQ(error.ToString(), errorText);
  platform::Placement placement;
  const std::string placementText = "Placement{name=DefaultRewardedVideo, reward=Reward, amount=1}";
  ASSERT_EQ(placement.ToString(), placementText);
  platform::SdkConfiguration config{{AdFormat::RewardedVideo}};

  Network();
  AdsManager* ads = Manager();
  // Pairs an expected line with the call that should write it. The lambdas capture the locals of
  // this test by reference, so they may run only while it does.
  struct Case {
    std::string line;
    std::function<void()> call;
  };
  const std::string t = "QuorvelScript: I got ";
  const std::vector<Case> cases = {
      {t + "SdkInitializationFailedEvent " + errorText, [&] { ads->SdkInitializationFailedEvent(error); }},
      {t + "RewardedVideoOnAdOpenedEvent " + infoText, [&] { ads->RewardedVideoOnAdOpenedEvent(info); }},
      {t + "RewardedVideoOnAdClosedEvent " + infoText, [&] { ads->RewardedVideoOnAdClosedEvent(info); }},
      {t + "RewardedVideoOnAdAvailable " + infoText, [&] { ads->RewardedVideoOnAdAvailable(info); }},
      {"QuorvelScript: I got RewardedVideoOnAdUnavailable", [&] { ads->RewardedVideoOnAdUnavailable(); }},
      {t + "RewardedVideoOnAdShowFailedEvent " + errorText + " and " + infoText,
       [&] { ads->RewardedVideoOnAdShowFailedEvent(error, info); }},
      {t + "RewardedVideoOnAdRewardedEvent " + placementText + " and " + infoText,
       [&] { ads->RewardedVideoOnAdRewardedEvent(placement, info); }},
      {t + "RewardedVideoOnAdClickedEvent " + placementText + " and " + infoText,
       [&] { ads->RewardedVideoOnAdClickedEvent(placement, info); }},
      {t + "BannerOnAdLoadedEvent " + infoText, [&] { ads->BannerOnAdLoadedEvent(info); }},
      {t + "BannerOnAdLoadFailedEvent " + errorText, [&] { ads->BannerOnAdLoadFailedEvent(error); }},
      {t + "BannerOnAdDisplayedEvent " + infoText, [&] { ads->BannerOnAdDisplayedEvent(info); }},
      {t + "BannerOnAdDisplayFailedEvent " + errorText, [&] { ads->BannerOnAdDisplayFailedEvent(error); }},
      {t + "BannerOnAdClickedEvent " + infoText, [&] { ads->BannerOnAdClickedEvent(info); }},
      {t + "BannerOnAdCollapsedEvent " + infoText, [&] { ads->BannerOnAdCollapsedEvent(info); }},
      {t + "BannerOnAdLeftApplicationEvent " + infoText, [&] { ads->BannerOnAdLeftApplicationEvent(info); }},
      {t + "BannerOnAdExpandedEvent " + infoText, [&] { ads->BannerOnAdExpandedEvent(info); }},
      {t + "InterstitialOnAdLoadedEvent " + infoText, [&] { ads->InterstitialOnAdLoadedEvent(info); }},
      {t + "InterstitialOnAdLoadFailedEvent " + errorText, [&] { ads->InterstitialOnAdLoadFailedEvent(error); }},
      {t + "InterstitialOnAdDisplayedEvent " + infoText, [&] { ads->InterstitialOnAdDisplayedEvent(info); }},
      {t + "InterstitialOnAdDisplayFailedEvent " + errorText, [&] { ads->InterstitialOnAdDisplayFailedEvent(error); }},
      {t + "InterstitialOnAdClickedEvent " + infoText, [&] { ads->InterstitialOnAdClickedEvent(info); }},
      {t + "InterstitialOnAdClosedEvent " + infoText, [&] { ads->InterstitialOnAdClosedEvent(info); }},
      {t + "InterstitialOnAdInfoChangedEvent " + infoText, [&] { ads->InterstitialOnAdInfoChangedEvent(info); }},
  };
  AdsManager::action.Set([](bool) {}, ads);  // a live requester: the reward line is the only line
  for (const Case& c : cases) {
    // A new capture for each case keeps the lines of one handler from being counted with the next.
    platform::LogCapture log;
    c.call();
    // The size must be right before the first line is read, and the expected text is printed to
    // name the case that failed.
    ASSERT_EQ(log.Lines().size(), 1u) << c.line;
    EXPECT_EQ(log.Lines()[0].level, platform::LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].text, c.line);
  }

  platform::LogCapture log;
  platform::ImpressionData data;
  data.ad = info;
  // The quotes and braces must come through unchanged, as the second line carries this text
  // exactly as the network gave it.
  data.allData = "{\"x\":1}";
  ads->ImpressionDataReadyEvent(data);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].text, t + "ImpressionDataReadyEvent ToString(): " + data.ToString());
  EXPECT_EQ(log.Lines()[1].text, t + "ImpressionDataReadyEvent allData: {\"x\":1}");

  log.Clear();
  // This handler is checked last and apart from the table because it does more than log: it also
  // creates the ad objects. The captured log is cleared first, so its line is the one at index 0.
  ads->SdkInitializationCompletedEvent(config);
  EXPECT_EQ(log.Lines().at(0).text,
            t + "SdkInitializationCompletedEvent SdkConfiguration{formats=[rewarded_video], country=ZZ}");
  EXPECT_TRUE(ads->bannerAd) << "and then makes the ad objects";
}

}  // namespace
}  // namespace game
