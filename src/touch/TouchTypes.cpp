/*
 * Makes the drag observer and its collider known to the engine's registry.
 */
#include "touch/TouchTypes.h"

#include "platform/core/Registry.h"
#include "touch/DragObserver.h"
#include "touch/ObserverCollider.h"

namespace game {

void RegisterTouchTypes() { QUORVEL_REGISTER(DragObserver, ObserverCollider); }

}  // namespace game
