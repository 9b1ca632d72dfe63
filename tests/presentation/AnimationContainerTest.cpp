// The animation registry: adds and removes at any time, deferred while it is being walked.
#include <gtest/gtest.h>

#include "presentation/AnimationContainer.h"
#include "presentation/FrameAnimationRecords.h"
#include "support/GameWorld.h"

namespace {

using game::AnimationContainer;
using platform::AnimationPlayer;

// Each test gets a fresh world with an empty scene, so no container is left over from another
// test.
struct Registry : ::testing::Test {
  void SetUp() override { game->scenes().NewEmptyScene("Anim"); }
  AnimationPlayer* Player(const char* name) { return game->CreateObject(name)->AddComponent<AnimationPlayer>(); }
  // Returns the names in the order visited. It also checks that InLoop holds inside every callback
  // and is cleared afterwards; an empty `during` is skipped.
  std::vector<std::string> Walk(AnimationContainer& c, const std::function<void(AnimationPlayer&)>& during = {}) {
    std::vector<std::string> seen;
    c.ForEachAnimation([&](AnimationPlayer& a) {
      seen.push_back(a.object().name);
      EXPECT_TRUE(c.InLoop());
      if (during) during(a);
    });
    EXPECT_FALSE(c.InLoop());
    return seen;
  }
  testsupport::GameWorld game;
};

TEST_F(Registry, InstanceMakesAContainerOnceAndEachAnimationIsListedOnce) {
  AnimationContainer* c = AnimationContainer::Instance(*game);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->object().name, "AnimationContainer");
  EXPECT_EQ(AnimationContainer::Instance(*game), c);
  AnimationPlayer* a = Player("A");
  c->AddAnimation2D(a);
  // Adding the same player again is ignored, so one removal is enough to empty the list. Outside a
  // walk that removal takes effect at once.
  c->AddAnimation2D(a);
  EXPECT_EQ(c->AnimationList().size(), 1u);
  c->RemoveAnimation2D(a);
  EXPECT_TRUE(c->AnimationList().empty());
}

TEST_F(Registry, RemovalsDuringTheWalkWaitForItsEndAndAddingAgainCancelsThem) {
  AnimationContainer* c = AnimationContainer::Instance(*game);
  AnimationPlayer *a = Player("A"), *b = Player("B"), *d = Player("D");
  c->AddAnimation2D(a);
  c->AddAnimation2D(b);
  std::vector<std::string> seen = Walk(*c, [&](AnimationPlayer& at) {
    // All the changes are made at A, the first stop, before the walk has reached B.
    if (&at != a) return;
    c->RemoveAnimation2D(b);
    c->RemoveAnimation2D(a);
    EXPECT_EQ(c->AnimationList().size(), 2u);  // unchanged until the walk ends
    c->AddAnimation2D(a);                      // changes its mind about a
    c->AddAnimation2D(d);                      // visited by this walk
  });
  // B is still visited although its removal was already asked for, and D is visited although it
  // joined midway. Code called from a walk must expect both.
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "D"}));
  ASSERT_EQ(c->AnimationList().size(), 2u);
  // Once the walk is over B is gone, while A keeps its place because the second add cancelled its
  // removal.
  EXPECT_EQ(c->AnimationList()[0], a);
  EXPECT_EQ(c->AnimationList()[1], d);
}

TEST_F(Registry, DestroyedAnimationsDropOutOfTheList) {
  AnimationContainer* c = AnimationContainer::Instance(*game);
  AnimationPlayer *a = Player("A"), *b = Player("B");
  c->AddAnimation2D(a);
  c->AddAnimation2D(b);
  // Nothing calls RemoveAnimation2D here; the container has to drop the destroyed player by itself
  // within the two frames.
  game->Destroy(&a->object());
  game->Step(2);
  ASSERT_EQ(c->AnimationList().size(), 1u);
  EXPECT_EQ(c->AnimationList()[0], b);
}

TEST(FrameAnimationRecords, FlagsReadAsTheirBits) {
  game::Animation2DEvent e(12, 5, 30);
  EXPECT_EQ(e.Fps, 12);
  // The flags come out true, false, true, so mixing up the middle one with either neighbour would
  // fail.
  EXPECT_TRUE(e.Loop());
  EXPECT_FALSE(e.HideAfterStop());
  EXPECT_TRUE(e.DontStopWav());
  game::Animation2DEvent none;
  EXPECT_FALSE(none.Loop() || none.HideAfterStop() || none.DontStopWav());
  game::AnimationAsset asset;
  asset.Events = {none, e};
  EXPECT_EQ(asset[1].Fps, 12);
}

}  // namespace
