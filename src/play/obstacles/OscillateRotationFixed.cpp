#include "play/obstacles/OscillateRotationFixed.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "play/obstacles/Swing.h"

namespace game {

float OscillateRotationFixed::EaseInOut(float t) { return swing::CubicEaseInOut(t); }

void OscillateRotationFixed::PlaySwoosh() { swing::PlayOnce(audioSource.Get(), swooshClip); }

void OscillateRotationFixed::Start() {
  startRotation = transform().Rotation();
  if (useStartDelay) delayCounter = startDelay;
  audioSource = object().GetComponent<platform::AudioSource>();
  if (!(duration > 0)) {
    platform::log::Warning(platform::Str("OscillateRotationFixed on '", object().name, "': duration ", duration,
                                         " is not above 0; the object stays at rest"));
  }
}

void OscillateRotationFixed::Update() {
  if (!(duration > 0)) return;
  const float dt = world().DeltaTime();
  if (delayCounter > 0) {
    delayCounter -= dt;
    return;
  }
  float e = EaseInOut(swing::Progress(timeElapsed, duration));
  float a = rotationAngle * (isReversing ? 1 - e : e);
  platform::Vec3 axis = swing::UnitOrZero(rotationAxis);
  platform::Quat turn = axis == platform::Vec3(0) ? platform::Identity() : platform::AngleAxis(a, axis);
  transform().SetRotation(startRotation * turn);

  if (swing::PassesMiddle(rotationAngle, isReversing, a, previousAngle)) PlaySwoosh();
  previousAngle = a;

  timeElapsed += dt;
  if (timeElapsed >= duration / 2) {
    timeElapsed = 0;
    isReversing = !isReversing;
    // After a start delay the first swing runs straight into the second; the beat starts then.
    if (!(useStartDelay && !firstOscillationCompleted)) delayCounter = delayBetweenOscillations;
    firstOscillationCompleted = true;
  }
}

}  // namespace game
