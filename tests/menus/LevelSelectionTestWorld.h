// The shipped "LevelSelection" scene in a fresh World with input, silent sound and our own ad
// network, for the tests of its three panels. Fields can be changed after Load and before the
// first frame, when the components start.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "menus/GalaxyCarouselController.h"
#include "menus/LevelSelectionHandler.h"
#include "menus/ShipSelectionController.h"
#include "monetisation/AdsManager.h"
#include "monetisation/AdsTestWorld.h"
#include "platform/ads/AdNetwork.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSettings.h"
#include "support/GameWorld.h"

namespace menutest {

class LevelSelectionWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::SetStderr(false);
    testsupport::UseShippedSettingsOnAPhoneSizedDesktop();
    ASSERT_FALSE(game::AdsManager::Instance(*game));
    while (game::CommonFunctions::PacingPosition() != 0) game::CommonFunctions::showTurnAds(*game);
    game->AddService(std::make_unique<platform::Input>());
    game->AddService(std::make_unique<platform::AudioService>(std::make_unique<platform::SilentAudioBackend>()));
    network = game->AddService(std::make_unique<platform::AdNetwork>(adstest::FastOptions()));
  }
  void TearDown() override { platform::log::SetStderr(true); }

  // Loads the scene; its components start with the next frame.
  void Load() {
    game->scenes().LoadNow("LevelSelection");
    ships = game->FindFirstActive<game::ShipSelectionController>();
    carousel = game->FindFirstActive<game::GalaxyCarouselController>();
    handler = game->FindFirstActive<game::LevelSelectionHandler>();
    ASSERT_TRUE(ships && carousel && handler);
  }
  void Open() {
    Load();
    Frames(1);
  }
  void Frames(int n) { game->Step(n, 0.02f); }
  void Seconds(double s) { Frames(static_cast<int>(s / 0.02 + 0.5)); }
  platform::SceneObject* Object(const std::string& path) { return game->Find(path); }
  bool Shown(const std::string& path) {
    platform::SceneObject* o = Object(path);
    return o && o->ActiveInHierarchy();
  }
  platform::Button& ButtonAt(const std::string& path) {
    platform::SceneObject* o = Object(path);
    EXPECT_TRUE(o) << path;
    return *o->GetComponent<platform::Button>();
  }
  void Click(const std::string& path) { ButtonAt(path).Click(); }
  // What level j's button shows: true for its open look, false for its lock look.
  bool LooksOpen(int j) {
    platform::SceneObject* button = handler->levelButtons.at(static_cast<size_t>(j)).Get();
    bool open = button->transform().Children().at(0)->Object().ActiveSelf();
    bool locked = button->transform().Children().at(1)->Object().ActiveSelf();
    EXPECT_NE(open, locked) << "level " << j << " shows exactly one look";
    return open;
  }

  testsupport::GameWorld game;
  platform::AdNetwork* network = nullptr;
  game::ShipSelectionController* ships = nullptr;
  game::GalaxyCarouselController* carousel = nullptr;
  game::LevelSelectionHandler* handler = nullptr;
};

}  // namespace menutest
