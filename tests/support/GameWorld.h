// A fresh World with every engine and game type registered and the shipped assets reachable,
// for tests that play the game's own scenes.
#pragma once

#include <memory>
#include <string>

#include "GameTypes.h"
#include "platform/app/DeviceInfo.h"
#include "platform/app/Services.h"
#include "platform/app/Settings.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Screen.h"
#include "platform/ui/FocusNavigator.h"
#include "support/ScratchFolder.h"

namespace testsupport {

// The shipped settings (ad key and unit ids included) on a desktop with a phone-sized screen.
inline void UseShippedSettingsOnAPhoneSizedDesktop() {
  platform::Settings::Get().MergeFile(std::string(QUORVEL_SOURCE_ASSETS) + "/settings.json");
  platform::DeviceInfo::SetPlatform(platform::RuntimePlatform::Desktop);
  platform::Screen::Set(540, 960);
}

class GameWorld {
 public:
  // `dataDir` empty: the preference store lives in memory only.
  explicit GameWorld(const std::string& dataDir = "") {
    platform::RegisterPlatformTypes();
    game::RegisterGameTypes();
    platform::Templates::SetAssetRoot(QUORVEL_SOURCE_ASSETS);
    world = std::make_unique<platform::World>();
    world->time().fixedFrameDelta = 0.02f;
    world->scenes().ReadBuildList();
    if (!dataDir.empty()) {
      world->AddService(std::make_unique<platform::PreferenceStore>(dataDir + "/prefs.db"));
    }
  }
  // Plays the shipped build list of an edition ("current" or "classic") instead.
  void UseEdition(const std::string& edition) { world->scenes().ReadBuildList(edition); }
  // The services a played scene needs: input, physics and a silent mixer, which is returned
  // so a test can hear what played.
  platform::SilentAudioBackend* AddPlayServices() {
    auto backend = std::make_unique<platform::SilentAudioBackend>();
    platform::SilentAudioBackend* silent = backend.get();
    world->AddService(std::make_unique<platform::Input>());
    world->AddService(std::make_unique<platform::FocusNavigator>());
    world->AddService(std::make_unique<platform::PhysicsWorld>());
    world->AddService(std::make_unique<platform::AudioService>(std::move(backend)));
    return silent;
  }
  platform::World& operator*() { return *world; }
  platform::World* operator->() { return world.get(); }
  std::unique_ptr<platform::World> world;
};

// A temporary folder removed at the end of the test, named by its path as a string.
struct TempDir {
  ScratchFolder folder;
  std::string path = folder.Path().string();
};

}  // namespace testsupport
