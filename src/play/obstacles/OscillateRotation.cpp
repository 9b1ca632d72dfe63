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

platform::Quat OscillateRotation::RotationAt(float angle) const {
  // A zero axis has no direction to turn about: the object keeps its rest rotation.
  platform::Vec3 axis = swing::UnitOrZero(rotationAxis);
  return axis == platform::Vec3(0) ? startRotation : startRotation * platform::AngleAxis(angle, axis);
}

void OscillateRotation::Update() {
  if (!(duration > 0)) return;
  auto now = swing::Tick(timeElapsed, isReversing, randomDelay, duration, world().DeltaTime());
  if (!now) return;
  float a = rotationAngle * now->fraction;
  transform().SetRotation(RotationAt(a));

  if (swing::PassesMiddle(rotationAngle, now->reversing, a, previousAngle)) PlaySwoosh();
  previousAngle = a;
}

void OscillateRotation::ForecastRunning(float dt, Pose now, std::span<Pose> poses) const {
  float elapsed = timeElapsed;
  bool reversing = isReversing;
  for (Pose& pose : poses) {
    if (duration > 0) {
      if (auto moment = swing::Tick(elapsed, reversing, randomDelay, duration, dt)) {
        now.rotation = RotationAt(rotationAngle * moment->fraction);
      }
    }
    pose = now;
  }
}

}  // namespace game
