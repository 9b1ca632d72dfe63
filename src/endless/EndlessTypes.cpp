/*
 * Passes the endless track and entry types to the engine's registry in one call.
 */
#include "endless/EndlessTypes.h"

#include "endless/EndlessEntry.h"
#include "endless/EndlessTrack.h"
#include "platform/core/Registry.h"

namespace game {

void RegisterEndlessTypes() { QUORVEL_REGISTER(EndlessTrack, EndlessEntry); }

}  // namespace game
