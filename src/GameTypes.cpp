#include "GameTypes.h"

#include "state/StateTypes.h"

namespace game {

void RegisterGameTypes() { RegisterStateTypes(); }

}  // namespace game
