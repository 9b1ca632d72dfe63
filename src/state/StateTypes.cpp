/*
 * Hands the four state components to the engine's type registry in one call, made through one
 * macro.
 */
#include "state/StateTypes.h"

#include "platform/core/Registry.h"
#include "state/ButtonClickSounds.h"
#include "state/MusicManager.h"
#include "state/SFXManager.h"
#include "state/SplashScreen.h"

namespace game {

void RegisterStateTypes() { QUORVEL_REGISTER(SplashScreen, MusicManager, SFXManager, ButtonClickSounds); }

}  // namespace game
