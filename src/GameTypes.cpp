#include "GameTypes.h"

#include "monetisation/MonetisationTypes.h"
#include "play/PlayTypes.h"
#include "state/StateTypes.h"

namespace game {

void RegisterGameTypes() {
  RegisterStateTypes();
  RegisterPlayTypes();
  RegisterMonetisationTypes();
}

}  // namespace game
