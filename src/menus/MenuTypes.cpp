/*
 * Names the menu's component and record types to the platform's registry in one call, so a new
 * menu type has to be added to one of these lists as well as have its header included.
 */
#include "menus/MenuTypes.h"

#include "menus/GalaxyCarouselController.h"
#include "menus/GalaxyData.h"
#include "menus/GridMedals.h"
#include "menus/HoveringGalaxy.h"
#include "menus/LevelSelectionHandler.h"
#include "menus/Loading.h"
#include "menus/MenuManager.h"
#include "menus/MovingImage.h"
#include "menus/SettingsPanel.h"
#include "menus/ShipSelectionController.h"
#include "platform/core/Registry.h"

namespace game {

void RegisterMenuTypes() {
  QUORVEL_REGISTER(ShipSelectionController, GalaxyData, GalaxyCarouselController, LevelSelectionHandler);
  QUORVEL_REGISTER(MenuManager, Loading, MovingImage, HoveringGalaxy, SettingsPanel);
  QUORVEL_REGISTER(GridMedals, GalaxyCrystals);
}

}  // namespace game
