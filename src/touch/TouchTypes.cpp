/*
 * Names the component types in one registration call, which needs the header of each; a new touch
 * or lab component must join this list to be registered here.
 */
#include "touch/TouchTypes.h"

#include "platform/core/Registry.h"
#include "touch/DragObserver.h"
#include "touch/ObserverCollider.h"
#include "touch/lab/LabClickTarget.h"
#include "touch/lab/LabDraggable.h"
#include "touch/lab/LabFadeSwitch.h"
#include "touch/lab/LabPinchPair.h"
#include "touch/lab/LabSoundPad.h"
#include "touch/lab/LabStatus.h"

namespace game {

void RegisterTouchTypes() {
  QUORVEL_REGISTER(DragObserver, ObserverCollider, LabStatus, LabDraggable, LabPinchPair, LabClickTarget, LabFadeSwitch,
                   LabSoundPad);
}

}  // namespace game
