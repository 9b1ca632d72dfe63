/*
 * Chooses which build list a run plays from. The start-up path and the menu path share one helper,
 * which reads the list first and records the edition setting only if that worked. A switch then
 * stores the player's choice and loads the menu, so a list that fails to read leaves the stored
 * choice as it was.
 */
#include "state/Edition.h"

#include <algorithm>

#include "platform/app/CommandLine.h"
#include "platform/app/Settings.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "state/PlayerSettings.h"
#include "state/SceneNames.h"

namespace game::edition {
namespace {

// Sets the run's build list; false (with the reason logged) when the edition has none.
bool Use(platform::World& world, const std::string& edition) {
  try {
    world.scenes().ReadBuildList(edition);
  } catch (const platform::SceneError& e) {
    platform::log::Error(platform::Str("The ", edition, " edition cannot be played: ", e.what()));
    return false;
  }
  platform::Settings::Get().Set("edition", edition);
  return true;
}

}  // namespace

void ApplyStoredChoice(platform::World& world, const platform::CommandLine& cmd) {
  const bool named =
      std::any_of(cmd.settings.begin(), cmd.settings.end(), [](const auto& kv) { return kv.first == "edition"; });
  const std::string stored = PlayerSettings::Of(world).Edition();
  // An empty or unknown stored value matches neither name, so the run keeps the edition it was
  // already going to play.
  if (!named && (stored == kCurrent || stored == kClassic)) Use(world, stored);
}

void Switch(platform::World& world, const std::string& edition) {
  if (!Use(world, edition)) return;
  PlayerSettings::Of(world).SetEdition(edition);
  if (edition == kCurrent) platform::AudioService::SetListenerVolume(1);
  world.scenes().LoadScene(scenes::kMenu);  // both editions call their menu so
}

}  // namespace game::edition
