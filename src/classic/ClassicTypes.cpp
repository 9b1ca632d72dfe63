#include "classic/ClassicTypes.h"

#include "classic/LevelSelection.h"
#include "classic/MainSettings.h"
#include "classic/Menu.h"
#include "platform/core/Registry.h"

namespace game {

void RegisterClassicTypes() {
  QUORVEL_REGISTER(Menu, MainSettings, LevelSelection);
}

}  // namespace game
