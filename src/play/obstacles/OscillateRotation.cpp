/*
 * Swings the object by setting an absolute rotation each frame, built from the rotation taken in
 * Start and the current angle. Update and ForecastRunning share the same clock function and the
 * same angle formula, so a change to the motion in one has to be made in the other. The swoosh
 * belongs to Update alone.
 */
#include "play/obstacles/OscillateRotation.h"

#include <algorithm>
#include "platform/core/Registry.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "play/obstacles/Swing.h"

namespace game {

float OscillateRotation::EaseInOut(float t) { return swing::CubicEaseInOut(t); }

void OscillateRotation::PlaySwoosh() { swing::PlayOnce(audioSource.Get(), swooshClip); }

void OscillateRotation::Start() {
  // This replaces a startRotation loaded with the scene; the angles that follow are measured from
  // it.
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
  auto now = swing::Tick(timeElapsed, isReversing, randomDelay, duration, world().DeltaTime());
  if (!now) return;
  // The sign of rotationAngle carries through: -45 degrees at a fraction of 0.5 gives -22.5.
  float a = rotationAngle * now->fraction;
  transform().SetRotation(swing::TurnedBy(startRotation, rotationAxis, a));

  // previousAngle must still hold the last shown angle here, so it is updated only afterwards.
  if (swing::PassesMiddle(rotationAngle, now->reversing, a, previousAngle)) PlaySwoosh();
  previousAngle = a;
}

// Works on copies of the clock, so the object and its swing stay as they are. A frame without a
// moment repeats the pose before it, and the position is the present one throughout.
void OscillateRotation::ForecastRunning(float dt, Pose now, std::span<Pose> poses) const {
  // Without a cycle length the object stays at rest, as in the frame step.
  if (!(duration > 0)) return std::fill(poses.begin(), poses.end(), now);
  float elapsed = timeElapsed;
  bool reversing = isReversing;
  for (Pose& pose : poses) {
    if (auto moment = swing::Tick(elapsed, reversing, randomDelay, duration, dt)) {
      now.rotation = swing::TurnedBy(startRotation, rotationAxis, rotationAngle * moment->fraction);
    }
    pose = now;
  }
}

void OscillateRotation::Describe(platform::TypeBuilder<OscillateRotation>& t) {
  QUORVEL_FIELDS(t, rotationAxis, rotationAngle, duration, useRandomDelay, maxRandomDelay, swooshClip, audioSource,
                 startRotation, timeElapsed, isReversing, randomDelay, previousAngle);
  QUORVEL_OPERATIONS(t, PlaySwoosh);
}

}  // namespace game
