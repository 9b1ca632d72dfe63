/*
 * Gathers the stored menu choices and the world's edition into one value.
 */
#include "state/PlaySession.h"

#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/Edition.h"
#include "state/PrefKeys.h"

namespace game {

PlaySession PlaySession::Read(platform::World& world) {
  const platform::PreferenceStore& prefs = platform::Prefs(world);
  const std::string& edition = world.scenes().Edition();
  // The values fill the fields in declaration order, so both orders must change together.
  return {prefs.GetInt(keys::kSelectedGalaxyIndex, 0), prefs.GetInt(keys::kSelectedLevelIndex, 0),
          prefs.GetInt(keys::kSelectedShipIndex, 0), prefs.GetInt(keys::kSelectedColorIndex, 0),
          edition.empty() ? edition::kCurrent : edition};
}

}  // namespace game
