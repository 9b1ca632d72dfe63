/*
 * Fills the platform registry for the play scene in one call, first the layer names and then the
 * types.
 */
#include "play/PlayTypes.h"

#include "platform/core/Registry.h"
#include "play/ChaseCamera.h"
#include "play/ClearSightline.h"
#include "play/CrashFeedback.h"
#include "play/Crystal.h"
#include "play/GalaxyManager.h"
#include "play/GameplayManager.h"
#include "play/PanelEntrance.h"
#include "play/PauseMenu.h"
#include "play/PlayHud.h"
#include "play/PlayerMovement.h"
#include "play/ShipReach.h"
#include "play/TutorialManager.h"

namespace game {

void RegisterPlayTypes() {
  auto& r = platform::Registry::Get();
  r.DefineLayer("Default", 0);
  r.DefineLayer("UI", 5);
  // These four numbers come from the constants in PlayTypes.h, so code using the constants agrees
  // with the names.
  r.DefineLayer("Player", kPlayerLayer);
  r.DefineLayer("Floor", kFloorLayer);
  r.DefineLayer("Wall", kWallLayer);
  r.DefineLayer("Finish", kFinishLayer);

  // Galaxy and ShipColorData are listed as the element types of lists in GalaxyManager and
  // GameplayManager.
  QUORVEL_REGISTER(ShipReach, PlayerMovement, ShipColorData, GameplayManager, Galaxy, GalaxyManager, PauseMenu,
                   ChaseCamera, PanelEntrance, PlayHud, TutorialManager, CrashFeedback, ClearSightline, Crystal);
}

}  // namespace game
