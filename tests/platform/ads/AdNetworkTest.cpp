// Our ad network as the game's ad code meets it, driven frame by frame through a real World: the
// start, rewarded videos, interstitials, banners, what goes on screen and when notifications arrive.
#include "platform/ads/AdNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"

namespace platform {
namespace {

// Runs the simulated ad network inside a World stepped at 0.02 s a frame and checks its answers,
// its overlay and its handling of taps. Calls such as Init, Load and Show start work or queue an
// outcome; later frames advance the clocks and deliver the signals, so a test connects its
// handlers first, makes the call, then steps. Step counts follow from the delays in FastOptions,
// and changing one means recounting the other. Screen size, safe area and the stderr switch are
// global and are put back after each test.
constexpr const char* kKey = "0a1b2c3d4";
// An ad unit id the network accepts. Its text is repeated in the expected error string and
// impression data further down, so a change here must be made there too.
constexpr const char* kUnit = "abcdefgh12345678";

// At 0.02 s a frame these are 5 frames to start, 10 to load, 50 until an interstitial's close
// button and 100 for a video. Fill rate and seed keep their defaults; the tests about fill set
// their own.
AdNetworkOptions FastOptions() {
  AdNetworkOptions o;
  o.startSeconds = 0.1;
  o.loadSeconds = 0.2;
  o.closeButtonSeconds = 1;
  o.videoSeconds = 2;
  return o;
}

class AdNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetStderr(false);
    Screen::Set(540, 960);
    world.scenes().NewEmptyScene("T");
  }
  void TearDown() override {
    Screen::Set(540, 960);
    Screen::SetSafeArea({0, 0, 540, 960});
    log::SetStderr(true);
  }
  // The World owns the network, so the reference is good for as long as the World is. The network
  // is not started yet, which the tests of early requests rely on.
  AdNetwork& Make(AdNetworkOptions options = FastOptions()) {
    return *world.AddService(std::make_unique<AdNetwork>(options));
  }
  // Starts the network and runs until the start has been reported.
  AdNetwork& Started(AdNetworkOptions options = FastOptions(), std::vector<AdFormat> formats = {}) {
    AdNetwork& n = Make(options);
    n.Init(kKey, "", formats);
    // One frame more than the start needs: 0.1 s gives 0.12 s, or 6 frames, so the result does not
    // hang on rounding at the exact boundary.
    Seconds(options.startSeconds + 0.02);
    // EXPECT and not ASSERT, since a fatal assertion can be used just in functions that return
    // void.
    EXPECT_TRUE(n.Started());
    return n;
  }
  // Adding 0.5 rounds to the nearest frame. Without it a quotient a hair under a whole number
  // would lose a frame; 0.22 s must give 11 steps, not 10.
  void Seconds(double s) { world.Step(static_cast<int>(s / 0.02 + 0.5), 0.02f); }
  static Vec2 Centre(Rect r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

  World world;
};

TEST_F(AdNetworkTest, StartReportsExactlyOneOutcomeAfterItsDelay) {
  struct Case {
    std::string key;
    bool startFails;
    bool succeeds;
    int code;
  };
  const std::vector<Case> cases = {
      {kKey, false, true, 0},
      {"0A1B2C3D4", false, false, aderror::kInvalidAppKey},  // upper case
      {"0a1b2c3d", false, false, aderror::kInvalidAppKey},   // 8 characters
      {"0a1b2c3dg", false, false, aderror::kInvalidAppKey},  // not hexadecimal
      {"", false, false, aderror::kInvalidAppKey},
      {kKey, true, false, aderror::kStartFailed},
  };
  for (const Case& c : cases) {
    // A World for each case, so that no network carries over a start from the case before.
    World w;
    w.scenes().NewEmptyScene("T");
    AdNetworkOptions o = FastOptions();
    o.startFails = c.startFails;
    o.startSeconds = 0.5;
    AdNetwork& n = *w.AddService(std::make_unique<AdNetwork>(o));
    int ok = 0, failed = 0, code = 0;
    n.initialized.Connect([&](const SdkConfiguration& config) {
      ++ok;
      EXPECT_EQ(config.ToString(), "SdkConfiguration{formats=[rewarded_video], country=ZZ}");
    });
    n.initializationFailed.Connect([&](const AdError& e) {
      ++failed;
      code = e.code;
    });
    n.Init(c.key, "", {AdFormat::RewardedVideo});
    // The start takes 0.5 s, or 25 frames. After 24 frames, at 0.48 s, nothing may have been
    // reported; two more reach 0.52 s and must bring the outcome.
    w.Step(24, 0.02f);
    EXPECT_EQ(ok + failed, 0) << "key '" << c.key << "': reported before the start took its time";
    w.Step(2, 0.02f);
    n.Init(c.key, "", {AdFormat::RewardedVideo});  // a second start is ignored
    // Another full second, twice the start time, so a second start that was wrongly accepted would
    // have reported by now and made a count 2.
    w.Step(50, 0.02f);
    EXPECT_EQ(ok, c.succeeds ? 1 : 0) << c.key;
    EXPECT_EQ(failed, c.succeeds ? 0 : 1) << c.key;
    EXPECT_EQ(code, c.code) << c.key;
    EXPECT_EQ(n.Started(), c.succeeds);
  }
}

// Signals are queued by the call and sent when a frame runs. What a handler queues during that
// delivery is held for the following frame, so game code is never called back from inside its own
// call.
TEST_F(AdNetworkTest, NotificationsArriveOnlyAtTheDeliveryPointOfTheNextFrame) {
  AdNetwork& n = Started(FastOptions(), {AdFormat::RewardedVideo});
  // Leaves 15 frames for a load of 10. Without a ready video the first show would fail and the
  // opened handler, which the test turns on, would not run.
  Seconds(0.3);
  ASSERT_TRUE(n.IsRewardedVideoAvailable());
  std::vector<std::string> heard;
  n.rewardedVideoOpened.Connect([&](const AdInfo&) {
    heard.push_back("opened");
    // Asked for from inside a notification: its answer waits for the next frame.
    n.ShowRewardedVideo();
    // Still one entry right after the nested show: its failure has been queued, not delivered on
    // the spot.
    EXPECT_EQ(heard.size(), 1u);
  });
  n.rewardedVideoShowFailed.Connect([&](const AdError& e, const AdInfo&) {
    heard.push_back("failed");
    EXPECT_EQ(e.code, aderror::kAnotherAdShowing);
  });
  n.ShowRewardedVideo();
  EXPECT_TRUE(heard.empty()) << "a notification came from inside the call";
  EXPECT_GT(n.PendingNotifications(), 0u);
  world.Step(1, 0.02f);
  EXPECT_EQ(heard, (std::vector<std::string>{"opened"}));
  world.Step(1, 0.02f);
  EXPECT_EQ(heard, (std::vector<std::string>{"opened", "failed"}));
}

TEST_F(AdNetworkTest, RewardedVideoRewardsOnceWhenWatchedToTheEndAndNothingWhenLeftEarly) {
  for (bool watchToEnd : {false, true}) {
    World w;
    w.scenes().NewEmptyScene("T");
    AdNetwork& n = *w.AddService(std::make_unique<AdNetwork>(FastOptions()));
    int rewards = 0, closed = 0, available = 0;
    n.rewardedVideoRewarded.Connect([&](const Placement& p, const AdInfo& info) {
      ++rewards;
      EXPECT_EQ(p.ToString(), "Placement{name=DefaultRewardedVideo, reward=Reward, amount=1}");
      EXPECT_EQ(info.format, AdFormat::RewardedVideo);
    });
    n.rewardedVideoClosed.Connect([&](const AdInfo&) { ++closed; });
    n.rewardedVideoAvailable.Connect([&](const AdInfo&) { ++available; });
    n.Init(kKey, "", {AdFormat::RewardedVideo});
    // 20 frames cover the start and the load, 0.1 s plus 0.2 s, which is 15 frames.
    w.Step(20, 0.02f);  // start, then the first video loads by itself
    ASSERT_TRUE(n.IsRewardedVideoAvailable());
    ASSERT_EQ(available, 1);

    n.ShowRewardedVideo();
    // The video is used up by the call itself, before any frame has run.
    EXPECT_FALSE(n.IsRewardedVideoAvailable());
    w.Step(1, 0.02f);
    ASSERT_EQ(n.FullScreenFormat(), AdFormat::RewardedVideo);
    ASSERT_TRUE(n.CloseButton()) << "a video can be left at any time";
    // The frame before this already counts, so the early case stands at about 1.8 s of 2 s and the
    // other has reached the end.
    w.Step(watchToEnd ? 100 : 90, 0.02f);  // 2 s of video, or 0.2 s short of it
    // One more frame so that a reward queued at the end of the video is delivered before it is
    // counted.
    w.Step(1, 0.02f);
    EXPECT_EQ(rewards, watchToEnd ? 1 : 0);
    EXPECT_EQ(n.VideoSecondsLeft() == 0, watchToEnd);
    // Two more seconds carry the unfinished video past its end, so in that pass the reward arrives
    // here. In the watched pass the count must stay at 1.
    w.Step(100, 0.02f);  // staying on the end card earns nothing more...
    if (!watchToEnd) {
      EXPECT_EQ(rewards, 1) << "...but a video left on screen runs to its end";
      // Cleared so that the final check counts rewards of the second video alone.
      rewards = 0;
      // Leave a fresh one early instead.
      n.TapAt(Centre(*n.CloseButton()));
      // Closing starts the next load, and 20 frames are twice what it needs.
      w.Step(20, 0.02f);
      ASSERT_TRUE(n.IsRewardedVideoAvailable());
      n.ShowRewardedVideo();
      // 50 frames are half of the 2 s video, so the close below really leaves it early.
      w.Step(50, 0.02f);
    }
    ASSERT_TRUE(n.TapAt(Centre(*n.CloseButton())));
    EXPECT_FALSE(n.FullScreenFormat());
    // Two seconds after the close: enough for a video that was still running unseen to finish and
    // pay out, and for the next one to load.
    w.Step(100, 0.02f);
    EXPECT_EQ(rewards, watchToEnd ? 1 : 0) << (watchToEnd ? "watched" : "left early");
    // The early pass closes two videos, the one that ran to its end and the fresh one left
    // halfway, hence 2.
    EXPECT_EQ(closed, watchToEnd ? 1 : 2);
    EXPECT_TRUE(n.IsRewardedVideoAvailable()) << "the next video loads by itself after a close";
  }
}

TEST_F(AdNetworkTest, WithoutFillEveryLoadEndsUnavailableAndShowingFails) {
  AdNetworkOptions o = FastOptions();
  o.fillRate = 0;
  AdNetwork& n = Make(o);
  int unavailable = 0, showFailed = 0, interstitialFailed = 0, bannerFailed = 0;
  n.rewardedVideoUnavailable.Connect([&] { ++unavailable; });
  n.rewardedVideoShowFailed.Connect([&](const AdError& e, const AdInfo&) {
    ++showFailed;
    EXPECT_EQ(e.code, aderror::kNotReady);
  });
  n.Init(kKey, "", {AdFormat::RewardedVideo});
  // 0.5 s holds the start and the first load, 0.3 s together, with no call to LoadRewardedVideo.
  Seconds(0.5);
  EXPECT_EQ(unavailable, 1) << "the video fetched after the start found nothing";
  n.LoadRewardedVideo();
  Seconds(0.3);
  EXPECT_EQ(unavailable, 2);
  EXPECT_FALSE(n.IsRewardedVideoAvailable());
  // Nothing is ready and nothing is on screen, so the error must be kNotReady, not the one for
  // another ad showing.
  n.ShowRewardedVideo();
  world.Step(1, 0.02f);
  EXPECT_EQ(showFailed, 1);
  EXPECT_FALSE(n.FullScreenFormat());

  auto interstitial = n.CreateInterstitial(kUnit);
  interstitial->loadFailed.Connect([&](const AdError& e) {
    ++interstitialFailed;
    EXPECT_EQ(e.ToString(), "AdError{code=509, message=no ad to show, adUnitId=abcdefgh12345678}");
  });
  // The banner and the interstitial share an ad unit id but are separate objects, and both must
  // get a failure of their own from the same frames.
  auto banner = n.CreateBanner({kUnit, BannerSize::Custom(540, 50)});
  banner->loadFailed.Connect([&](const AdError&) { ++bannerFailed; });
  interstitial->Load();
  banner->Load();
  Seconds(0.3);
  EXPECT_EQ(interstitialFailed, 1);
  EXPECT_EQ(bannerFailed, 1);
  EXPECT_FALSE(interstitial->IsReady());
  EXPECT_FALSE(banner->IsShown());
  EXPECT_TRUE(n.OverlayQuads().empty());
}

TEST_F(AdNetworkTest, FillFollowsTheRateAndRepeatsForTheSameSeed) {
  // Plays 200 loads in a World of its own and returns one character per load, 1 for filled and 0
  // for not. Two runs can then be compared as plain strings.
  auto outcomes = [](uint64_t seed) {
    World w;
    w.scenes().NewEmptyScene("T");
    AdNetworkOptions o = FastOptions();
    o.fillRate = 0.3;
    o.seed = seed;
    AdNetwork& n = *w.AddService(std::make_unique<AdNetwork>(o));
    n.Init(kKey, "", {});
    w.Step(10, 0.02f);
    std::string seen;
    for (int i = 0; i < 200; ++i) {
      n.LoadRewardedVideo();
      // A load takes 10 frames; the eleventh is slack. Reading the result too soon would record a
      // 0 for an ad still on its way.
      w.Step(11, 0.02f);
      seen += n.IsRewardedVideoAvailable() ? '1' : '0';
      if (n.IsRewardedVideoAvailable()) {  // use it up so the next load fetches again
        n.ShowRewardedVideo();
        w.Step(1, 0.02f);
        n.TapAt(Vec2(n.CloseButton()->x + 1, n.CloseButton()->y + 1));
        w.Step(1, 0.02f);
      }
    }
    return seen;
  };
  std::string a = outcomes(7);
  ASSERT_EQ(a.size(), 200u);
  auto filled = std::count(a.begin(), a.end(), '1');
  // At a rate of 0.3, 200 loads should fill about 60 times, with a standard deviation near 6.5.
  // The bounds lie 25 to either side, and with a fixed seed the count does not vary between runs.
  EXPECT_GT(filled, 35);
  EXPECT_LT(filled, 85);
  EXPECT_EQ(outcomes(7), a);
  EXPECT_NE(outcomes(8), a);
}

TEST_F(AdNetworkTest, InterstitialShowsOverEverythingAndItsCloseButtonComesAfterAMoment) {
  AdNetwork& n = Started();
  auto ad = n.CreateInterstitial(kUnit);
  std::vector<std::string> heard;
  ad->loaded.Connect([&](const AdInfo& i) {
    heard.push_back("loaded");
    EXPECT_EQ(i.adUnitId, kUnit);
  });
  ad->displayed.Connect([&](const AdInfo&) { heard.push_back("displayed"); });
  ad->displayFailed.Connect([&](const AdError& e) { heard.push_back("displayFailed " + std::to_string(e.code)); });
  ad->clicked.Connect([&](const AdInfo&) { heard.push_back("clicked"); });
  ad->closed.Connect([&](const AdInfo&) { heard.push_back("closed"); });
  int impressions = 0;
  n.impressionDataReady.Connect([&](const ImpressionData& d) {
    ++impressions;
    EXPECT_EQ(d.ad.format, AdFormat::Interstitial);
    // The quotes belong to the searched text, so the id must appear as a JSON field in the
    // impression data, not just somewhere in it.
    EXPECT_NE(d.allData.find("\"adUnitId\":\"abcdefgh12345678\""), std::string::npos) << d.allData;
  });

  // Nothing is loaded yet, so this show yields the displayFailed 510 at the head of the expected
  // list.
  ad->Show();
  world.Step(1, 0.02f);
  ad->Load();
  EXPECT_FALSE(ad->IsReady());
  Seconds(0.2);
  ASSERT_TRUE(ad->IsReady());

  world.SetTimeScale(0);  // the game freezes its time while an ad may show; ads count real time
  ad->Show();
  EXPECT_FALSE(ad->IsReady()) << "shown means used up";
  world.Step(1, 0.02f);
  ASSERT_EQ(n.FullScreenFormat(), AdFormat::Interstitial);
  std::vector<Quad2D> quads = n.OverlayQuads();
  ASSERT_FALSE(quads.empty());
  for (const Quad2D& q : quads) EXPECT_EQ(q.layer, Layer2D::Overlay);
  // The first quad is the backdrop and has to fill the whole 540 by 960 screen, or the game would
  // show beside the card.
  EXPECT_EQ(quads.front().rect.width, 540);
  EXPECT_EQ(quads.front().rect.height, 960);

  Rect card = *n.FullScreenCard();
  EXPECT_FALSE(n.CloseButton()) << "no way out at once";
  // The 44 by 44 corner at the card's top right, worked out by hand because CloseButton is still
  // empty. Two taps follow, this corner and the card's centre, but the expected list holds a
  // single clicked.
  Rect closeSpot{card.x + card.width - 44, card.y, 44, 44};
  EXPECT_TRUE(n.TapAt(Centre(closeSpot))) << "a full-screen ad takes every tap";
  EXPECT_TRUE(n.TapAt(Centre(card)));
  // 45 frames after the ad appeared the button is still due; 6 more take the time past the 1 s
  // delay. The two checks pin the moment between about 0.9 s and 1.04 s.
  Seconds(0.9);
  EXPECT_FALSE(n.CloseButton());
  Seconds(0.12);
  ASSERT_TRUE(n.CloseButton());
  // The 15 extra quads depend on how the button and cross are built up, so redrawing them with
  // more or fewer pieces changes this number.
  EXPECT_EQ(n.OverlayQuads().size(), quads.size() + 15) << "the button and its cross are drawn";
  n.TapAt(Centre(*n.CloseButton()));
  EXPECT_FALSE(n.FullScreenFormat());
  // The close took the ad down at once, but its closed signal needs this frame to be delivered.
  world.Step(1, 0.02f);
  EXPECT_EQ(heard, (std::vector<std::string>{"displayFailed 510", "loaded", "displayed", "clicked", "closed"}));
  EXPECT_EQ(impressions, 1);
  EXPECT_TRUE(n.OverlayQuads().empty());
}

// The strip is as wide as asked or as the safe area, whichever is less, centred in that area and
// resting on its lower edge. With the notch, the area ends at 132 + 2202 = 2334, so a 50 high
// banner starts at 2284. A 320 wide one on a 1000 wide screen starts at (1000 - 320) / 2 = 340.
TEST_F(AdNetworkTest, BannerSitsAtTheBottomCentreOfTheSafeArea) {
  struct Case {
    int width, height;
    Rect safe;
    int bannerWidth;
    Rect expected;
  };
  const std::vector<Case> cases = {
      {540, 960, {0, 0, 540, 960}, 540, {0, 910, 540, 50}},
      {1080, 1920, {0, 0, 1080, 1920}, 1080, {0, 1870, 1080, 50}},
      // A notch at the top and a home bar at the bottom.
      {1125, 2436, {0, 132, 1125, 2202}, 1125, {0, 2284, 1125, 50}},
      // Rounded corners at the sides: the strip narrows to the safe width and stays centred.
      {1000, 2000, {40, 0, 920, 1900}, 1000, {40, 1850, 920, 50}},
      {1000, 2000, {0, 0, 1000, 2000}, 320, {340, 1950, 320, 50}},
  };
  AdNetwork& n = Started();
  for (const Case& c : cases) {
    Screen::Set(c.width, c.height);
    Screen::SetSafeArea(c.safe);
    BannerRequest request{kUnit, BannerSize::Custom(c.bannerWidth, 50)};
    auto banner = n.CreateBanner(request);
    // The rectangle is known without a load, so no frames are needed here.
    Rect r = banner->ScreenRect();
    EXPECT_EQ(r.x, c.expected.x) << c.width << "x" << c.height;
    EXPECT_EQ(r.y, c.expected.y) << c.width << "x" << c.height;
    EXPECT_EQ(r.width, c.expected.width) << c.width << "x" << c.height;
    EXPECT_EQ(r.height, c.expected.height) << c.width << "x" << c.height;
  }
}

TEST_F(AdNetworkTest, BannerLoadsShowsHidesAndOpensWhenTapped) {
  AdNetwork& n = Started();
  auto banner = n.CreateBanner({kUnit, BannerSize::Custom(540, 50)});
  std::vector<std::string> heard;
  using InfoSignal = Signal<const AdInfo&> BannerAd::*;
  // Pointers to members let one loop connect six signals of the same type. displayFailed carries
  // an error instead of an AdInfo and is connected by itself.
  const std::vector<std::pair<InfoSignal, std::string>> signals = {
      {&BannerAd::loaded, "loaded"},     {&BannerAd::displayed, "displayed"}, {&BannerAd::clicked, "clicked"},
      {&BannerAd::expanded, "expanded"}, {&BannerAd::collapsed, "collapsed"}, {&BannerAd::leftApplication, "left"}};
  // The label is copied into the handler, because the handler outlives the loop variable it came
  // from.
  for (const auto& [signal, label] : signals) {
    ((*banner).*signal).Connect([&heard, label = label](const AdInfo&) { heard.push_back(label); });
  }
  banner->displayFailed.Connect([&](const AdError& e) { heard.push_back("displayFailed " + std::to_string(e.code)); });

  banner->Show();  // nothing loaded
  world.Step(1, 0.02f);
  banner->Load();
  Seconds(0.22);
  EXPECT_TRUE(banner->IsShown()) << "shows itself once loaded";
  std::vector<Quad2D> quads = n.OverlayQuads();
  ASSERT_FALSE(quads.empty());
  EXPECT_EQ(quads.front().rect.y, 910);
  EXPECT_EQ(quads.front().layer, Layer2D::Overlay);

  // Hidden while a fresh ad is still loading: the load must not bring it back.
  banner->Load();
  banner->Hide();
  Seconds(0.3);
  EXPECT_FALSE(banner->IsShown());
  EXPECT_TRUE(n.OverlayQuads().empty());
  // The point lies inside the hidden banner's strip, 910 to 960, yet the tap must be left to the
  // game.
  EXPECT_FALSE(n.TapAt({270, 930}));
  // The ad that arrived while hidden was kept, so Show works without another load. This gives the
  // second displayed in the list; the second loaded came during the hiding.
  banner->Show();
  EXPECT_TRUE(banner->IsShown());

  EXPECT_FALSE(n.TapAt({270, 500})) << "a tap off the banner is the game's";
  EXPECT_TRUE(n.TapAt({270, 930}));
  EXPECT_TRUE(banner->IsExpanded());
  // The visit button accounts for left and the close button for collapsed; opening the banner gave
  // clicked and expanded.
  EXPECT_TRUE(n.TapAt(Centre(banner->ExpandedVisitButton())));
  EXPECT_TRUE(n.TapAt(Centre(banner->ExpandedCloseButton())));
  EXPECT_FALSE(banner->IsExpanded());
  world.Step(1, 0.02f);
  EXPECT_EQ(heard, (std::vector<std::string>{"displayFailed 510", "loaded", "displayed", "loaded", "displayed",
                                             "clicked", "expanded", "left", "collapsed"}));

  banner->Load();
  // Destroyed with a load under way, whose outcome must then be dropped.
  banner->Destroy();
  {
    LogCapture log;
    banner->Show();
    banner->Hide();
    // Two calls after Destroy, one warning line.
    EXPECT_EQ(log.Count(LogLevel::Warning, "after Destroy is ignored"), 1);
  }
  Seconds(0.5);
  EXPECT_EQ(heard.size(), 9u) << "a destroyed banner reports nothing more";
  EXPECT_TRUE(n.OverlayQuads().empty());
}

TEST_F(AdNetworkTest, PauseStopsTheNetworksClocks) {
  AdNetwork& n = Started(FastOptions(), {AdFormat::RewardedVideo});
  // The load has barely begun, so the pause below catches it halfway; an ad already there would
  // prove nothing.
  ASSERT_FALSE(n.IsRewardedVideoAvailable());
  n.SetPaused(true);
  Seconds(1);
  EXPECT_FALSE(n.IsRewardedVideoAvailable());
  n.SetPaused(false);
  // 11 frames, enough for a whole load, whether the pause kept its progress or not.
  Seconds(0.22);
  ASSERT_TRUE(n.IsRewardedVideoAvailable());
  n.ShowRewardedVideo();
  Seconds(1);
  n.SetPaused(true);
  Seconds(5);
  // One of the two seconds was played before the pause, and the five after it must not count. The
  // tolerance of 0.03 allows a frame and a half for when the video begins.
  EXPECT_NEAR(n.VideoSecondsLeft(), 1.0, 0.03);
}

TEST_F(AdNetworkTest, RequestsBeforeTheStartFail) {
  AdNetwork& n = Make();
  auto interstitial = n.CreateInterstitial(kUnit);
  // The malformed id raises no complaint at creation; the error comes when the banner is loaded.
  auto banner = n.CreateBanner({"not-an-ad-unit", BannerSize::Custom(540, 50)});
  std::vector<int> codes;
  interstitial->loadFailed.Connect([&](const AdError& e) { codes.push_back(e.code); });
  banner->loadFailed.Connect([&](const AdError& e) { codes.push_back(e.code); });
  int unavailable = 0;
  n.rewardedVideoUnavailable.Connect([&] { ++unavailable; });
  interstitial->Load();
  n.LoadRewardedVideo();
  n.Init(kKey, "", {});
  Seconds(0.2);
  // Loaded after the start on purpose, so the error is about the ad unit. Before it, the network's
  // not being started could hide the bad id.
  banner->Load();
  Seconds(0.3);
  EXPECT_EQ(codes, (std::vector<int>{aderror::kNotStarted, aderror::kInvalidAdUnit}));
  EXPECT_EQ(unavailable, 1);
}

TEST_F(AdNetworkTest, InterstitialDestroyedOnScreenLeavesWithoutAWord) {
  AdNetwork& n = Started();
  auto ad = n.CreateInterstitial(kUnit);
  int closed = 0;
  ad->closed.Connect([&](const AdInfo&) { ++closed; });
  ad->Load();
  Seconds(0.22);
  ad->Show();
  world.Step(1, 0.02f);
  ASSERT_TRUE(n.FullScreenFormat());
  ad->Destroy();
  // The ad is gone at once, with no frame in between.
  EXPECT_FALSE(n.FullScreenFormat());
  // Dropping the last handle here and then running on for 2 s, past the close button's time, shows
  // that the network no longer depends on the ad.
  ad.reset();
  Seconds(2);
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(n.OverlayQuads().empty());
}

TEST_F(AdNetworkTest, TapsFromTheInputLayerReachTheAdsOnTheirFrame) {
  AdNetwork& n = Started();
  auto ad = n.CreateInterstitial(kUnit);
  int clicked = 0, closed = 0;
  ad->clicked.Connect([&](const AdInfo&) { ++clicked; });
  ad->closed.Connect([&](const AdInfo&) { ++closed; });
  std::vector<Vec2> taps;
  // The network asks this source for taps as frames run. std::exchange hands them over and empties
  // the list, so a tap is not given twice.
  n.SetTapSource([&] { return std::exchange(taps, {}); });
  ad->Load();
  Seconds(0.22);
  ad->Show();
  world.Step(1, 0.02f);
  taps = {Centre(*n.FullScreenCard())};
  // A single step both takes the tap and delivers its signal: taps are handled ahead of the
  // delivery within the frame.
  world.Step(1, 0.02f);
  EXPECT_EQ(clicked, 1);
  Seconds(1);
  taps = {Centre(*n.CloseButton())};
  world.Step(1, 0.02f);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(n.FullScreenFormat());
}

TEST_F(AdNetworkTest, FingersAndMouseClicksOfTheInputServiceAreTaps) {
  // With an Input service in the World and no tap source set, the network has to find its taps
  // there by itself.
  Input* input = world.AddService(std::make_unique<Input>());
  AdNetwork& n = Started();
  auto ad = n.CreateInterstitial(kUnit);
  int clicked = 0, closed = 0;
  ad->clicked.Connect([&](const AdInfo&) { ++clicked; });
  ad->closed.Connect([&](const AdInfo&) { ++closed; });
  ad->Load();
  Seconds(0.22);
  ad->Show();
  world.Step(1, 0.02f);
  input->InjectTouch(3, TouchPhase::Began, Centre(*n.FullScreenCard()));
  world.Step(1, 0.02f);
  // Moving and lifting the finger are further events of the same touch and must not count as new
  // taps, though they too fall on the card.
  input->InjectTouch(3, TouchPhase::Moved, Centre(*n.FullScreenCard()) + Vec2(5, 5));
  world.Step(1, 0.02f);
  input->InjectTouch(3, TouchPhase::Ended, Centre(*n.FullScreenCard()));
  Seconds(1);
  EXPECT_EQ(clicked, 1) << "one finger down, one tap";
  // Press and release are both in before the frame runs, as with a very quick click, and the press
  // must still count.
  input->InjectMouseButton(MouseButton::Left, true, Centre(*n.CloseButton()));
  input->InjectMouseButton(MouseButton::Left, false, Centre(*n.CloseButton()));
  world.Step(1, 0.02f);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(n.FullScreenFormat());
}

// What the ads take, the game must not get too: a finger on an interstitial's close button
// must not also make the ship jump or press the button under it.
TEST_F(AdNetworkTest, TouchesThatLandOnAnAdNeverReachTheGame) {
  Input* input = world.AddService(std::make_unique<Input>());
  AdNetwork& n = Started();
  auto banner = n.CreateBanner({kUnit, BannerSize::Custom(540, 50)});
  banner->Load();
  Seconds(0.22);
  ASSERT_TRUE(banner->IsShown());
  input->InjectTouch(0, TouchPhase::Began, Centre(banner->ScreenRect()));
  input->InjectTouch(1, TouchPhase::Began, {270, 400});
  world.Step(1, 0.02f);
  ASSERT_EQ(input->TouchCount(), 1) << "only the touch beside the banner is the game's";
  // The remaining touch moves up to index 0 but keeps its finger id, so code that follows a finger
  // must go by the id and not the index.
  EXPECT_EQ(input->GetTouch(0).fingerId, 1);
  EXPECT_TRUE(banner->IsExpanded()) << "the banner still got its tap";
  input->InjectTouch(0, TouchPhase::Ended, Centre(banner->ScreenRect()));
  input->InjectTouch(1, TouchPhase::Ended, {270, 400});
  world.Step(2, 0.02f);
  // Removed so that the part below deals with the interstitial alone.
  banner->Destroy();

  auto ad = n.CreateInterstitial(kUnit);
  ad->Load();
  Seconds(0.22);
  ad->Show();
  // 60 frames, past the 1 s wait for the close button that is read next.
  Seconds(1.2);
  input->InjectTouch(0, TouchPhase::Began, Centre(*n.CloseButton()));
  world.Step(1, 0.02f);
  EXPECT_FALSE(n.FullScreenFormat()) << "the close button closed the ad";
  EXPECT_EQ(input->TouchCount(), 0) << "and the game never saw that finger";
  input->InjectTouch(0, TouchPhase::Ended, Centre(*n.CloseButton()));
  world.Step(2, 0.02f);
  // A spot the interstitial covered a moment ago, with the finger id whose earlier touch the ad
  // took.
  input->InjectTouch(0, TouchPhase::Began, {270, 480});
  world.Step(1, 0.02f);
  EXPECT_EQ(input->TouchCount(), 1) << "with the ad gone, touches are the game's again";
}

}  // namespace
}  // namespace platform
