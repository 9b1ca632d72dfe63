#include "GameTypes.h"

#include "menus/MenuTypes.h"
#include "monetisation/MonetisationTypes.h"
#include "play/PlayTypes.h"
#include "play/obstacles/ObstacleTypes.h"
#include "state/StateTypes.h"

namespace game {

void RegisterGameTypes() {
  RegisterStateTypes();
  RegisterPlayTypes();
  RegisterObstacleTypes();
  RegisterMonetisationTypes();
  RegisterMenuTypes();
}

}  // namespace game
