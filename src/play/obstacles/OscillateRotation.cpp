#include "play/obstacles/OscillateRotation.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "play/obstacles/Swing.h"

namespace game {

float OscillateRotation::EaseInOut(float t) { return swing::CubicEaseInOut(t); }

void OscillateRotation::PlaySwoosh() { swing::PlayOnce(audioSource.Get(), swooshClip); }

void OscillateRotation::Start() {
  startRotation = transform().Rotation();
  if (useRandomDelay) randomDelay = world().random().Range(0.0f, maxRandomDelay);
  audioSource = object().GetComponent<platform::AudioSource>();
  previousAngle = 0;
  if (!(duration > 0)) {
    platform::log::Warning(platform::Str("OscillateRotation on '", object().name, "': duration ", duration,
                                         " is not above 0; the object stays at rest"));
  }
}

void OscillateRotation::Update() {
  if (!(duration > 0)) return;
  const float dt = world().DeltaTime();
  if (!swing::DelayOver(timeElapsed, randomDelay, dt)) return;
  float e = EaseInOut(swing::Progress(timeElapsed - randomDelay, duration));
  float a = rotationAngle * (isReversing ? 1 - e : e);
  // A zero axis has no direction to turn about: the object keeps its rest rotation.
  platform::Vec3 axis = swing::UnitOrZero(rotationAxis);
  platform::Quat turn = axis == platform::Vec3(0) ? platform::Identity() : platform::AngleAxis(a, axis);
  transform().SetRotation(startRotation * turn);

  if (swing::PassesMiddle(rotationAngle, isReversing, a, previousAngle)) PlaySwoosh();
  previousAngle = a;

  swing::Advance(timeElapsed, isReversing, randomDelay, duration, dt);
}

}  // namespace game
