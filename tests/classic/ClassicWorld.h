// The classic edition's scenes as the game runs them: a fresh World on the classic build list, our
// ad network with short waits, a browser that only records, and the class-wide state of the classic
// scenes back at the start of a run (defaults in the dictionary, selections 0, sound at full volume).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "classic/LevelSelection.h"
#include "classic/Menu.h"
#include "monetisation/AdsManager.h"
#include "monetisation/AdsTestWorld.h"
#include "monetisation/CommonFunctions.h"
#include "platform/ads/AdNetwork.h"
#include "platform/app/DeviceInfo.h"
#include "platform/app/Settings.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/net/Browser.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Screen.h"
#include "support/GameWorld.h"

namespace classictest {

// Starts in 0.1 s, loads in 0.2 s, videos of 2 s.
inline platform::AdNetworkOptions QuickAds() { return adstest::FastOptions(); }

class ClassicWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::SetStderr(false);
    testsupport::UseShippedSettingsOnAPhoneSizedDesktop();
    NewRun();
  }
  void TearDown() override {
    game.reset();
    platform::DeviceInfo::SetPlatform(platform::RuntimePlatform::Desktop);
    platform::AudioService::SetListenerVolume(1);
    platform::log::SetStderr(true);
  }

  // A new run of the program on the same stored data (dataDir empty: a store in memory, lost with it).
  void NewRun(platform::AdNetworkOptions ads = QuickAds(), const std::string& dataDir = "") {
    game.reset();
    game::CommonFunctions::gameDictionary = game::CommonFunctions::DefaultGameDictionary();
    game::Menu::selectedShip = 0;
    game::LevelSelection::selectGalaxy = 0;
    game::LevelSelection::selectlevel = 0;
    platform::AudioService::SetListenerVolume(1);
    game = std::make_unique<testsupport::GameWorld>(dataDir);
    while (game::CommonFunctions::PacingPosition() != 0) game::CommonFunctions::showTurnAds(World());
    game->UseEdition("classic");
    network = (*game)->AddService(std::make_unique<platform::AdNetwork>(ads));
    browser = (*game)->AddService(std::make_unique<platform::Browser>(false));
    (*game)->AddService(std::make_unique<platform::AudioService>(nullptr));
  }

  // The ad manager lives in the start scene and is kept from there, as in the game; this waits until
  // its ad objects exist.
  void StartAds() {
    World().scenes().NewEmptyScene("Start");
    World().CreateObject("AdsManager")->AddComponent<game::AdsManager>();
    Seconds(0.3);
    ASSERT_TRUE(game::AdsManager::Instance(World()) && game::AdsManager::Instance(World())->bannerAd);
  }
  platform::World& World() { return **game; }
  platform::PreferenceStore& Prefs() { return platform::Prefs(World()); }
  void Load(const std::string& scene) {
    World().scenes().LoadNow(scene);
    World().Step(1);
  }
  void Seconds(double s) { World().Step(static_cast<int>(s / 0.02 + 0.5), 0.02f); }
  platform::SceneObject* Find(const std::string& path) { return World().Find(path); }
  // Clicks a button of the scene by its path, as a finger would.
  void Click(const std::string& path) {
    platform::SceneObject* o = Find(path);
    ASSERT_NE(o, nullptr) << path << " is not on screen";
    auto* b = o->GetComponent<platform::Button>();
    ASSERT_NE(b, nullptr) << path << " is not a button";
    b->Click();
    World().Step(1);
  }
  // Steps until the pending scene load has happened (or gives up after a second).
  void UntilLoaded() {
    for (int i = 0; i < 50 && World().scenes().LoadPending(); ++i) World().Step(1);
  }

  std::unique_ptr<testsupport::GameWorld> game;
  platform::AdNetwork* network = nullptr;
  platform::Browser* browser = nullptr;
};

}  // namespace classictest
