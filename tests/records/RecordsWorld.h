// A play world for the records tests: the shipped play scene on a chosen level, flown by the
// autopilot or by an input timeline, with the records kept in a temporary data folder.
#pragma once

#include <functional>
#include <string>

#include "autopilot/Autopilot.h"
#include "platform/app/DeviceInfo.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/GalaxyManager.h"
#include "play/GameplayManager.h"
#include "records/LevelRun.h"
#include "state/PrefKeys.h"
#include "support/GameWorld.h"

namespace testsupport {

// The world position and rotation of the ship's carrier and of everything in the level being
// flown (floors, walls, obstacles, the finish), bit for bit, in the order of the scene.
inline uint64_t HashTransforms(platform::World& world) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211ull;
  };
  std::function<void(platform::Transform&)> walk = [&](platform::Transform& t) {
    if (!t.Object().ActiveInHierarchy()) return;
    const platform::Vec3 p = t.Position();
    const platform::Quat q = t.Rotation();
    mix(t.Object().name.data(), t.Object().name.size());
    mix(&p, sizeof p);
    mix(&q, sizeof q);
    for (platform::Transform* child : t.Children()) walk(*child);
  };
  auto* gameplay = world.FindFirstActive<game::GameplayManager>();
  auto* galaxies = world.FindFirstActive<game::GalaxyManager>();
  if (!gameplay || !gameplay->planeObject || !galaxies) return 0;
  walk(gameplay->planeObject->transform());
  const auto& levels = galaxies->galaxies.at(static_cast<size_t>(galaxies->currentGalaxyIndex)).levels;
  walk(levels.at(static_cast<size_t>(galaxies->currentLevelIndex))->transform());
  return h;
}

class RecordsWorld {
 public:
  explicit RecordsWorld(const std::string& dataDir) : game(dataDir) {
    platform::DeviceInfo::SetDataDir(dataDir);
    game.AddPlayServices();
  }
  ~RecordsWorld() { platform::DeviceInfo::SetDataDir(""); }
  RecordsWorld(const RecordsWorld&) = delete;
  RecordsWorld& operator=(const RecordsWorld&) = delete;

  void UseAutopilot() { game->AddService(std::make_unique<game::Autopilot>()); }
  void Play(int galaxy, int level, uint64_t seed) {
    platform::Prefs(*game).SetInt(game::keys::kSelectedGalaxyIndex, galaxy);
    platform::Prefs(*game).SetInt(game::keys::kSelectedLevelIndex, level);
    game->random().Seed(seed);
    game->scenes().LoadNow("Gameplay2.0");
  }
  game::LevelRun& Run() { return *game->FindFirstActive<game::LevelRun>(); }
  // Frames until the run ends (or `limit` frames); how many it took.
  int FlyToTheEnd(int limit = 4000) {
    int n = 0;
    while (!Run().Ended() && n < limit) {
      game->Step(1);
      ++n;
    }
    return n;
  }

  GameWorld game;
};

}  // namespace testsupport
