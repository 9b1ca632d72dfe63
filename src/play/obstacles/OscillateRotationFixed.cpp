/*
 * Drives the swing from four counters that Tick advances by one frame: the time in the swing, its
 * direction, the pause left and whether the first swing is over. Update copies them into a Beat,
 * ticks it and stores them back, while ForecastRunning ticks a copy it throws away. Both therefore
 * follow the same beat. Each shown rotation is built from the one taken in Start.
 */
#include "play/obstacles/OscillateRotationFixed.h"

#include <algorithm>
#include "platform/core/Registry.h"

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

std::optional<swing::Moment> OscillateRotationFixed::Tick(Beat& beat, float dt) const {
  // A pause uses up whole frames, and any overshoot is dropped: 0.12 s at 0.05 s a frame leaves
  // 0.07, 0.02, then -0.03, so three frames pass and the swing moves on in the fourth.
  if (beat.delayCounter > 0) {
    beat.delayCounter -= dt;
    return std::nullopt;
  }
  float e = EaseInOut(swing::Progress(beat.timeElapsed, duration));
  // Taken before the clock moves on, so a swing's first frame shows time 0 and the direction is
  // that of the swing shown, even when it flips below. On the way back an eased 0.25 becomes 0.75.
  swing::Moment now{beat.isReversing ? 1 - e : e, beat.isReversing};
  beat.timeElapsed += dt;
  // A swing is half a cycle: 1 s for a duration of 2. Time beyond it is dropped, and during the
  // pause the object keeps the last pose shown.
  if (beat.timeElapsed >= duration / 2) {
    beat.timeElapsed = 0;
    beat.isReversing = !beat.isReversing;
    // After a start delay the first swing runs straight into the second; the beat starts then.
    if (!(useStartDelay && !beat.firstOscillationCompleted)) beat.delayCounter = delayBetweenOscillations;
    // Set only after the test above, which would otherwise give the first swing after a start
    // delay a pause as well.
    beat.firstOscillationCompleted = true;
  }
  return now;
}

void OscillateRotationFixed::Update() {
  if (!(duration > 0)) return;
  Beat beat{timeElapsed, isReversing, delayCounter, firstOscillationCompleted};
  auto now = Tick(beat, world().DeltaTime());
  // Stored before the early return, because a pause frame gives no moment but must still count the
  // pause down.
  timeElapsed = beat.timeElapsed;
  isReversing = beat.isReversing;
  delayCounter = beat.delayCounter;
  firstOscillationCompleted = beat.firstOscillationCompleted;
  if (!now) return;
  float a = rotationAngle * now->fraction;
  transform().SetRotation(swing::TurnedBy(startRotation, rotationAxis, a));

  if (swing::PassesMiddle(rotationAngle, now->reversing, a, previousAngle)) PlaySwoosh();
  previousAngle = a;
}

void OscillateRotationFixed::ForecastRunning(float dt, Pose now, std::span<Pose> poses) const {
  // Without a cycle length the object stays at rest, as in the frame step.
  if (!(duration > 0)) return std::fill(poses.begin(), poses.end(), now);
  Beat beat{timeElapsed, isReversing, delayCounter, firstOscillationCompleted};
  for (Pose& pose : poses) {
    if (auto moment = Tick(beat, dt)) {
      now.rotation = swing::TurnedBy(startRotation, rotationAxis, rotationAngle * moment->fraction);
    }
    pose = now;
  }
}

void OscillateRotationFixed::Describe(platform::TypeBuilder<OscillateRotationFixed>& t) {
  QUORVEL_FIELDS(t, rotationAxis, rotationAngle, duration, useStartDelay, startDelay, delayBetweenOscillations,
                 swooshClip, audioSource, startRotation, timeElapsed, isReversing, delayCounter,
                 firstOscillationCompleted, previousAngle);
  QUORVEL_OPERATIONS(t, PlaySwoosh);
}

}  // namespace game
