/*
 * Makes the classic components known to the platform's type registry. CameraFollow and ObjectShake
 * are registered under names that differ from their class names.
 */
#include "classic/ClassicTypes.h"

#include "classic/CameraFollow.h"
#include "classic/CameraOrbit.h"
#include "classic/FloorBase.h"
#include "classic/FloorMove.h"
#include "classic/GamePlay.h"
#include "classic/LevelSelection.h"
#include "classic/MainSettings.h"
#include "classic/Menu.h"
#include "classic/ObjectShake.h"
#include "classic/PlaneMove.h"
#include "classic/Player.h"
#include "classic/StarCollector.h"
#include "classic/WallCrashEnd.h"
#include "platform/core/Registry.h"

namespace game {

void RegisterClassicTypes() {
  QUORVEL_REGISTER(Menu, MainSettings, LevelSelection, GamePlay, PlaneMove, Player, FloorMove, StarCollector,
                   FloorBase);
  // Anything that looks this type up by name has to use the quoted spelling, not the class name.
  QUORVEL_REGISTER_AS("CamaraFollow", CameraFollow);
  QUORVEL_REGISTER(CameraOrbit);
  QUORVEL_REGISTER_AS("objectShake", ObjectShake);
  QUORVEL_REGISTER(WallCrashEnd);
}

}  // namespace game
