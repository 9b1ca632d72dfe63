/*
 * Registers the lab's components in one call, including LabStatus, to which the other five hold
 * handles for their reports.
 */
#include "lab/LabTypes.h"

#include "lab/LabClickTarget.h"
#include "lab/LabDraggable.h"
#include "lab/LabFadeSwitch.h"
#include "lab/LabPinchPair.h"
#include "lab/LabSoundPad.h"
#include "lab/LabStatus.h"
#include "platform/core/Registry.h"

namespace game {

void RegisterLabTypes() {
  QUORVEL_REGISTER(LabStatus, LabDraggable, LabPinchPair, LabClickTarget, LabFadeSwitch, LabSoundPad);
}

}  // namespace game
