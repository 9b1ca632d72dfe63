// Rewarded videos through the ad manager: the stored callback, what a reward reaches, and what
// closing early, having no video and leaving the scene do.
#include <gtest/gtest.h>

#include <vector>

#include "monetisation/AdsManager.h"
#include "monetisation/AdsTestWorld.h"
#include "platform/core/Log.h"

namespace game {
namespace {

using adstest::AdsWorld;

// A level button of some scene that asks for the video and acts on its own objects when paid.
class Requester : public platform::Component {
 public:
  // Borrowed from the test, which must set it before a reward arrives and keep the vector alive
  // until then.
  std::vector<bool>* calls = nullptr;
  void Ask(AdsManager& ads) {
    // The callback uses this component when it runs, so the component is also passed as the
    // requester. That lets the manager drop the callback once the component has been destroyed.
    ads.ShowRewardAd(
        this, [this](bool ok) { calls->push_back(ok && object().ActiveInHierarchy()); }, "UnlockLevel");
  }
};

class RewardedVideoTest : public AdsWorld {
 protected:
  // The base class makes the World that ReadyManager needs, so it goes first. On return the first
  // video is still loading.
  void SetUp() override {
    AdsWorld::SetUp();
    ads = ReadyManager();
  }
  // Gives the load up to 100 frames, or 2 s, against a load time of 0.2 s. A failed ASSERT leaves
  // only this helper, not the calling test.
  void WaitForVideo() {
    for (int i = 0; i < 100 && !network->IsRewardedVideoAvailable(); ++i) world->Step(1, 0.02f);
    ASSERT_TRUE(network->IsRewardedVideoAvailable());
  }
  // The close button appears after 1 s, so callers let the video run longer than that first. The
  // ASSERT stops the helper before it dereferences a button that no open video provides.
  void CloseVideo() {
    ASSERT_EQ(network->FullScreenFormat(), platform::AdFormat::RewardedVideo);
    network->TapAt(Centre(*network->CloseButton()));
    world->Step(1, 0.02f);
  }
  AdsManager* ads = nullptr;
};

TEST_F(RewardedVideoTest, WatchedToTheEndRewardsOnceWithTrueClosedEarlyGivesNothing) {
  WaitForVideo();
  std::vector<bool> calls;
  ads->ShowRewardAd([&](bool ok) { calls.push_back(ok); }, "UnlockLevel");
  // 1.5 s lies between the close button at 1 s and the end of the video at 2 s: it can be closed,
  // but nothing has been earned.
  Seconds(1.5);
  CloseVideo();
  Seconds(3);
  EXPECT_TRUE(calls.empty()) << "left before the end";

  WaitForVideo();
  platform::LogCapture log;
  ads->ShowRewardAd([&](bool ok) { calls.push_back(ok); }, "UnlockLevel");
  // 2.1 s passes the end of the 2 s video, and the reward arrives while the ad is still open,
  // before it is closed.
  Seconds(2.1);
  EXPECT_EQ(calls, std::vector<bool>{true});
  Seconds(2);
  CloseVideo();
  Seconds(1);
  EXPECT_EQ(calls, std::vector<bool>{true}) << "one reward, one call";
  EXPECT_EQ(log.Count("QuorvelScript: I got RewardedVideoOnAdOpenedEvent AdInfo{format=rewarded_video"), 1);
  EXPECT_EQ(log.Count("QuorvelScript: I got RewardedVideoOnAdRewardedEvent Placement{name=DefaultRewardedVideo"), 1);
  EXPECT_EQ(log.Count("QuorvelScript: I got RewardedVideoOnAdClosedEvent AdInfo{"), 1);
}

TEST_F(RewardedVideoTest, OnlyTheLatestCallbackIsCalled) {
  ASSERT_FALSE(network->IsRewardedVideoAvailable()) << "the first video is still loading";
  std::vector<int> calls;
  ads->ShowRewardAd([&](bool) { calls.push_back(1); }, "UnlockLevel");
  EXPECT_FALSE(network->FullScreenFormat()) << "no video: only a load, nothing shown";
  WaitForVideo();
  // Finishing the load neither shows the video nor pays the stored callback; a new request is
  // needed.
  Seconds(1);
  EXPECT_TRUE(calls.empty());
  // This request replaces the first callback, so the reward below reaches only the second.
  ads->ShowRewardAd([&](bool) { calls.push_back(2); }, "UnlockLevel");
  EXPECT_EQ(network->FullScreenFormat(), platform::AdFormat::RewardedVideo);
  Seconds(2.1);
  CloseVideo();
  EXPECT_EQ(calls, std::vector<int>{2});
}

TEST_F(RewardedVideoTest, RewardAfterTheRequesterWasDestroyedDoesNothing) {
  WaitForVideo();
  std::vector<bool> calls;
  platform::SceneObject* button = world->CreateObject("LevelButton");
  auto* requester = button->AddComponent<Requester>();
  requester->calls = &calls;
  requester->Ask(*ads);
  Seconds(1);
  // Destroyed 1 s into the 2 s video, with its callback still stored in the manager.
  world->Destroy(button);
  platform::LogCapture log;
  Seconds(1.5);
  EXPECT_TRUE(calls.empty());
  // The network still grants the reward; it is the manager that drops the callback and logs why.
  EXPECT_EQ(log.Count("QuorvelScript: I got RewardedVideoOnAdRewardedEvent"), 1);
  EXPECT_EQ(log.Count("AdsManager: the reward's requester is gone"), 1);

  // The same with a requester that lives: it is paid.
  CloseVideo();
  WaitForVideo();
  auto* alive = world->CreateObject("OtherButton")->AddComponent<Requester>();
  alive->calls = &calls;
  alive->Ask(*ads);
  Seconds(2.1);
  EXPECT_EQ(calls, std::vector<bool>{true});
}

TEST_F(RewardedVideoTest, RewardAfterItsSceneWasLeftDoesNothing) {
  WaitForVideo();
  int calls = 0;
  // No requester is passed here, so only the change of scene can make this callback stale.
  ads->ShowRewardAd([&](bool) { ++calls; }, "UnlockLevel");
  Seconds(1);
  world->scenes().NewEmptyScene("Menu");  // the manager is kept; the asking scene is gone
  Seconds(1.5);
  EXPECT_EQ(calls, 0);
  // The manager outlives the scene, so the missing call is not due to a missing manager.
  ASSERT_TRUE(AdsManager::Instance(*world));
}

TEST_F(RewardedVideoTest, NoFillTakesTheUnavailablePathAndCallsNothing) {
  // SetUp already made a network that fills requests, so this test needs a new World. NewWorld
  // clears the network pointer, which makes ReadyManager build one from the options below.
  NewWorld();
  platform::AdNetworkOptions o = adstest::FastOptions();
  o.fillRate = 0;
  platform::LogCapture log;
  ads = ReadyManager(o);
  // The load begun at startup takes 0.2 s to fail, which gives the first of the two notices.
  Seconds(0.3);
  EXPECT_EQ(log.Count("QuorvelScript: I got RewardedVideoOnAdUnavailable"), 1);
  int calls = 0;
  ads->ShowRewardAd([&](bool) { ++calls; }, "UnlockLevel");
  Seconds(0.3);
  EXPECT_EQ(log.Count("QuorvelScript: I got RewardedVideoOnAdUnavailable"), 2) << "the request asked for a load";
  EXPECT_FALSE(network->FullScreenFormat());
  ads->ShowInterstitialAd();
  ads->ShowBannerAd();
  Seconds(0.3);
  EXPECT_EQ(log.Count("QuorvelScript: I got InterstitialOnAdLoadFailedEvent AdError{code=509"), 1);
  EXPECT_EQ(log.Count("QuorvelScript: I got BannerOnAdLoadFailedEvent AdError{code=509"), 1);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace game
