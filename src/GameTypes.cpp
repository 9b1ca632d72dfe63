/*
 * Puts the registration calls of the game's separate areas behind one function, so a caller needs
 * a single call. It keeps no record of having run: registering once is the caller's part, done in
 * FuzzSupport.h with a static.
 */
#include "GameTypes.h"

#include "classic/ClassicTypes.h"
#include "endless/EndlessTypes.h"
#include "lab/LabTypes.h"
#include "menus/MenuTypes.h"
#include "monetisation/MonetisationTypes.h"
#include "play/PlayTypes.h"
#include "play/obstacles/ObstacleTypes.h"
#include "presentation/PresentationTypes.h"
#include "records/RecordsTypes.h"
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
  RegisterLabTypes();
  RegisterClassicTypes();
  RegisterRecordsTypes();
  RegisterEndlessTypes();
}

}  // namespace game
