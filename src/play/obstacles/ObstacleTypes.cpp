#include "play/obstacles/ObstacleTypes.h"

#include "platform/core/Registry.h"
#include "play/obstacles/BlendShapeAnimator.h"
#include "play/obstacles/OscillatePosition.h"
#include "play/obstacles/OscillateRotation.h"
#include "play/obstacles/OscillateRotationFixed.h"
#include "play/obstacles/OscillateScale.h"
#include "play/obstacles/Rnd_Animation.h"
#include "play/obstacles/RotateObject.h"
#include "play/obstacles/RotationScript.h"
#include "play/obstacles/StartTrigger.h"
#include "play/obstacles/UFOController.h"

namespace game {

void RegisterObstacleTypes() {
  auto& r = platform::Registry::Get();

  r.AddComponent<StartTrigger>("StartTrigger")
      .Field("hasTriggered", &StartTrigger::hasTriggered)
      .Field("scriptAArray", &StartTrigger::scriptAArray)
      .Field("scriptBArray", &StartTrigger::scriptBArray)
      .Field("scriptCArray", &StartTrigger::scriptCArray)
      .Field("scriptDArray", &StartTrigger::scriptDArray)
      .Field("scriptEArray", &StartTrigger::scriptEArray)
      .Field("scriptFArray", &StartTrigger::scriptFArray);

  r.AddComponent<RotateObject>("RotateObject")
      .Field("rotationSpeed", &RotateObject::rotationSpeed)
      .Field("rotaionAxis", &RotateObject::rotaionAxis)
      .Field("rotaionAxis2", &RotateObject::rotaionAxis2);

  r.AddComponent<OscillatePosition>("OscillatePosition")
      .Field("moveAxis", &OscillatePosition::moveAxis)
      .Field("moveDistance", &OscillatePosition::moveDistance)
      .Field("duration", &OscillatePosition::duration)
      .Field("useRandomDelay", &OscillatePosition::useRandomDelay)
      .Field("maxRandomDelay", &OscillatePosition::maxRandomDelay)
      .Field("swooshClip", &OscillatePosition::swooshClip)
      .Field("audioSource", &OscillatePosition::audioSource)
      .Field("startPosition", &OscillatePosition::startPosition)
      .Field("timeElapsed", &OscillatePosition::timeElapsed)
      .Field("isReversing", &OscillatePosition::isReversing)
      .Field("randomDelay", &OscillatePosition::randomDelay)
      .Field("previousDistance", &OscillatePosition::previousDistance)
      .Method("PlaySwoosh", &OscillatePosition::PlaySwoosh);

  r.AddComponent<OscillateRotation>("OscillateRotation")
      .Field("rotationAxis", &OscillateRotation::rotationAxis)
      .Field("rotationAngle", &OscillateRotation::rotationAngle)
      .Field("duration", &OscillateRotation::duration)
      .Field("useRandomDelay", &OscillateRotation::useRandomDelay)
      .Field("maxRandomDelay", &OscillateRotation::maxRandomDelay)
      .Field("swooshClip", &OscillateRotation::swooshClip)
      .Field("audioSource", &OscillateRotation::audioSource)
      .Field("startRotation", &OscillateRotation::startRotation)
      .Field("timeElapsed", &OscillateRotation::timeElapsed)
      .Field("isReversing", &OscillateRotation::isReversing)
      .Field("randomDelay", &OscillateRotation::randomDelay)
      .Field("previousAngle", &OscillateRotation::previousAngle)
      .Method("PlaySwoosh", &OscillateRotation::PlaySwoosh);

  r.AddComponent<OscillateRotationFixed>("OscillateRotationFixed")
      .Field("rotationAxis", &OscillateRotationFixed::rotationAxis)
      .Field("rotationAngle", &OscillateRotationFixed::rotationAngle)
      .Field("duration", &OscillateRotationFixed::duration)
      .Field("useStartDelay", &OscillateRotationFixed::useStartDelay)
      .Field("startDelay", &OscillateRotationFixed::startDelay)
      .Field("delayBetweenOscillations", &OscillateRotationFixed::delayBetweenOscillations)
      .Field("swooshClip", &OscillateRotationFixed::swooshClip)
      .Field("audioSource", &OscillateRotationFixed::audioSource)
      .Field("startRotation", &OscillateRotationFixed::startRotation)
      .Field("timeElapsed", &OscillateRotationFixed::timeElapsed)
      .Field("isReversing", &OscillateRotationFixed::isReversing)
      .Field("delayCounter", &OscillateRotationFixed::delayCounter)
      .Field("firstOscillationCompleted", &OscillateRotationFixed::firstOscillationCompleted)
      .Field("previousAngle", &OscillateRotationFixed::previousAngle)
      .Method("PlaySwoosh", &OscillateRotationFixed::PlaySwoosh);

  r.AddComponent<OscillateScale>("OscillateScale")
      .Field("scaleAxis", &OscillateScale::scaleAxis)
      .Field("scaleFactor", &OscillateScale::scaleFactor)
      .Field("duration", &OscillateScale::duration)
      .Field("useRandomDelay", &OscillateScale::useRandomDelay)
      .Field("maxRandomDelay", &OscillateScale::maxRandomDelay)
      .Field("startScale", &OscillateScale::startScale)
      .Field("timeElapsed", &OscillateScale::timeElapsed)
      .Field("isReversing", &OscillateScale::isReversing)
      .Field("randomDelay", &OscillateScale::randomDelay);

  r.AddComponent<RotationScript>("RotationScript")
      .Field("rotationAxis", &RotationScript::rotationAxis)
      .Field("rotationSpeed", &RotationScript::rotationSpeed)
      .Field("startDelay", &RotationScript::startDelay)
      .Field("enableStartDelay", &RotationScript::enableStartDelay)
      .Field("canRotate", &RotationScript::canRotate)
      .Method("RotateObject", &RotationScript::RotateObject);

  r.AddComponent<BlendShapeAnimator>("BlendShapeAnimator")
      .Field("blendShapeIndex", &BlendShapeAnimator::blendShapeIndex)
      .Field("maxBlendShapeValue", &BlendShapeAnimator::maxBlendShapeValue)
      .Field("animationSpeed", &BlendShapeAnimator::animationSpeed)
      .Field("animationCurve", &BlendShapeAnimator::animationCurve);

  r.AddComponent<Rnd_Animation>("Rnd_Animation")
      .Field("offsetAnim", &Rnd_Animation::offsetAnim)
      .Field("titleAnim", &Rnd_Animation::titleAnim);

  r.AddComponent<UFOController>("UFOController")
      .Field("entrySpeed", &UFOController::entrySpeed)
      .Field("movementSpeed", &UFOController::movementSpeed)
      .Field("exitSpeed", &UFOController::exitSpeed)
      .Field("minimumWanderingPositions", &UFOController::minimumWanderingPositions)
      .Field("entryPoint", &UFOController::entryPoint)
      .Field("exitPoint", &UFOController::exitPoint)
      .Field("centerPosition", &UFOController::centerPosition)
      .Field("wanderingAreaSize", &UFOController::wanderingAreaSize)
      .Field("minZDistance", &UFOController::minZDistance)
      .Field("maxZDistance", &UFOController::maxZDistance)
      .Field("tiltAmount", &UFOController::tiltAmount)
      .Field("tiltSmoothness", &UFOController::tiltSmoothness)
      .Field("targetPosition", &UFOController::targetPosition)
      .Field("positionsVisited", &UFOController::positionsVisited)
      .Field("currentState", &UFOController::currentState);
}

}  // namespace game
