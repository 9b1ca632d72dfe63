/*
 * Enters the obstacle components in the registry under the names scene files use, so it has to run
 * before a scene with one of them is read.
 */
#include "play/obstacles/ObstacleTypes.h"

#include "platform/core/Registry.h"
#include "play/obstacles/BlendShapeAnimator.h"
#include "play/obstacles/OscillatePosition.h"
#include "play/obstacles/OscillateRotation.h"
#include "play/obstacles/OscillateRotationFixed.h"
#include "play/obstacles/OscillateScale.h"
#include "play/obstacles/RandomAnimationStart.h"
#include "play/obstacles/RotateObject.h"
#include "play/obstacles/RotationScript.h"
#include "play/obstacles/StartTrigger.h"
#include "play/obstacles/UFOController.h"

namespace game {

void RegisterObstacleTypes() {
  QUORVEL_REGISTER(StartTrigger, RotateObject, OscillatePosition, OscillateRotation, OscillateRotationFixed,
                   OscillateScale, RotationScript, BlendShapeAnimator);
  // Scene files know this type as Rnd_Animation rather than by its class name; its own warning
  // uses that name as well.
  QUORVEL_REGISTER_AS("Rnd_Animation", RandomAnimationStart);
  QUORVEL_REGISTER(UFOController);
}

}  // namespace game
