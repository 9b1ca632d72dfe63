#include "GameTypes.h"

#include "menus/MenuTypes.h"
#include "monetisation/MonetisationTypes.h"
#include "play/PlayTypes.h"
#include "play/obstacles/ObstacleTypes.h"
#include "presentation/PresentationTypes.h"
#include "state/StateTypes.h"
#include "touch/TouchTypes.h"

namespace game {

void RegisterGameTypes() {
  RegisterStateTypes();
  RegisterPlayTypes();
  RegisterObstacleTypes();
  RegisterMonetisationTypes();
  RegisterMenuTypes();
  RegisterPresentationTypes();
  RegisterTouchTypes();
  RegisterMenuTypes();
}

}  // namespace game
