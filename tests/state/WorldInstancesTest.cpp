// The game's single instances (the players, the ad manager, the fade, the sound system, the
// animation registry, the drag observer) belong to one world each: two worlds in one process never
// see each other's, and within a world the kept ones still outlive scene loads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "monetisation/AdsManager.h"
#include "platform/core/Log.h"
#include "presentation/AnimationContainer.h"
#include "presentation/FadeEffects.h"
#include "presentation/MicroSoundSystem.h"
#include "state/MusicManager.h"
#include "state/SFXManager.h"
#include "support/GameWorld.h"
#include "touch/DragObserver.h"

namespace {

using platform::Component;
using platform::World;

// One single-instance type under test. `make` puts a new component of it into a world and
// `instance` asks the type's own lookup, both as a plain Component*, so one loop can drive
// unrelated types.
struct Kind {
  std::string name;
  // The expected result after a scene load: true means the lookup still gives the same component,
  // false that it gives null.
  bool keptAcrossLoads;
  std::function<Component*(World&)> make;
  std::function<Component*(World&)> instance;
};

// Each call creates another object, so a second call for the same world makes a rival instance
// rather than returning the first.
template <typename T>
Component* Make(World& world) {
  return world.CreateObject("Instance")->AddComponent<T>();
}

const std::vector<Kind>& Kinds() {
  // The order matters: the scene load test picks out MusicManager as entry 1 and
  // AnimationContainer as entry 5.
  static const std::vector<Kind> kinds = {
      {"AdsManager", true, Make<game::AdsManager>, [](World& w) { return game::AdsManager::Instance(w).Get(); }},
      {"MusicManager", true, Make<game::MusicManager>, [](World& w) { return game::MusicManager::Instance(w).Get(); }},
      {"SFXManager", true, Make<game::SFXManager>, [](World& w) { return game::SFXManager::Instance(w).Get(); }},
      {"FadeEffects", false, Make<game::FadeEffects>, [](World& w) { return game::FadeEffects::Instance(w); }},
      {"MicroSoundSystem", false, Make<game::MicroSoundSystem>,
       [](World& w) { return game::MicroSoundSystem::Instance(w); }},
      {"AnimationContainer", false, Make<game::AnimationContainer>,
       [](World& w) { return game::AnimationContainer::Instance(w); }},
      {"DragObserver", false, Make<game::DragObserver>, [](World& w) { return game::DragObserver::Instance(w); }},
  };
  return kinds;
}

struct TwoWorlds : ::testing::Test {
  void SetUp() override {
    // This switch is global rather than per world, so TearDown has to turn it back on for the
    // tests that follow.
    platform::log::SetStderr(false);
    for (World* w : {&*a, &*b}) w->scenes().NewEmptyScene("Menu");
  }
  void TearDown() override { platform::log::SetStderr(true); }
  testsupport::GameWorld a, b;
};

TEST_F(TwoWorlds, EachWorldHasItsOwnInstanceOfEveryKind) {
  for (const Kind& kind : Kinds()) {
    // World b's component is made while a's is already in place. If the lookup were shared by the
    // process, b's would count as a late copy.
    Component* inA = kind.make(*a);
    Component* inB = kind.make(*b);
    EXPECT_FALSE(inB->object().IsBeingDestroyed()) << kind.name << ": the other world's does not count here";
    EXPECT_EQ(kind.instance(*a), inA) << kind.name;
    EXPECT_EQ(kind.instance(*b), inB) << kind.name;
  }
  a->Step(2);
  b->Step(2);
  for (const Kind& kind : Kinds()) EXPECT_NE(kind.instance(*a), kind.instance(*b)) << kind.name;
}

TEST_F(TwoWorlds, TheKeptInstancesOutliveTheirWorldsSceneLoadsAndTheOthersGoWithTheirScene) {
  // Handles rather than raw pointers, because the load below destroys some of these components and
  // a handle to a destroyed one then reads as null.
  std::vector<platform::Handle<Component>> first;
  for (const Kind& kind : Kinds()) {
    first.push_back(kind.make(*a));
    kind.make(*b);
  }
  a->Step(1);
  // Only world a loads a scene; b stays as it was, to show that the load does not reach across.
  a->scenes().NewEmptyScene("LevelSelection");
  a->Step(1);
  for (size_t i = 0; i < Kinds().size(); ++i) {
    const Kind& kind = Kinds()[i];
    if (kind.name == "AnimationContainer") continue;  // made again on demand, checked below
    EXPECT_EQ(kind.instance(*a), kind.keptAcrossLoads ? first[i].Get() : nullptr) << kind.name;
    EXPECT_NE(kind.instance(*b), nullptr) << kind.name << ": the other world loaded nothing";
  }
  game::AnimationContainer* made = game::AnimationContainer::Instance(*a);
  ASSERT_NE(made, nullptr);
  // With the old handle empty, the container found above must be a new one.
  EXPECT_FALSE(first[5]) << "the old scene's container went with it";

  // A later music player in the same world gives way to the kept one.
  auto* copy = a->CreateObject("MusicManager (copy)")->AddComponent<game::MusicManager>();
  // The copy is already marked when AddComponent returns, without a Step in between.
  EXPECT_TRUE(copy->object().IsBeingDestroyed());
  EXPECT_EQ(game::MusicManager::Instance(*a).Get(), first[1].Get());
}

}  // namespace
