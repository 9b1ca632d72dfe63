/*
 * Computes each frame's position afresh from the rest position taken in Start, so rounding errors
 * do not build up over the cycles. Update advances the swing clock, places the object and then
 * checks for the swoosh; ForecastRunning runs the same clock on copies. Both leave the object
 * where it is when the duration is not above 0.
 */
#include "play/obstacles/OscillatePosition.h"

#include <algorithm>
#include "platform/core/Registry.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "play/obstacles/Swing.h"

namespace game {

float OscillatePosition::EaseInOut(float t) { return swing::CubicEaseInOut(t); }

void OscillatePosition::PlaySwoosh() { swing::PlayOnce(audioSource.Get(), swooshClip); }

void OscillatePosition::Start() {
  startPosition = transform().Position();
  if (useRandomDelay) randomDelay = world().random().Range(0.0f, maxRandomDelay);
  audioSource = object().GetComponent<platform::AudioSource>();
  previousDistance = 0;
  // Written as a negated test so that a NaN duration is caught too.
  if (!(duration > 0)) {
    platform::log::Warning(platform::Str("OscillatePosition on '", object().name, "': duration ", duration,
                                         " is not above 0; the object stays at rest"));
  }
}

// With the axis (0, 1, 0), a rest height of 5 and an amount of 1.5, the object stands at height
// 6.5.
platform::Vec3 OscillatePosition::PositionAt(float amount) const {
  return startPosition + swing::UnitOrZero(moveAxis) * amount;
}

void OscillatePosition::Update() {
  // Without a cycle length every frame would end a swing and the object would strobe.
  if (!(duration > 0)) return;
  auto now = swing::Tick(timeElapsed, isReversing, randomDelay, duration, world().DeltaTime());
  if (!now) return;
  float d = moveDistance * now->fraction;
  transform().SetPosition(PositionAt(d));

  // The middle test compares this frame's displacement with the last one, so previousDistance may
  // only be overwritten after it.
  if (swing::PassesMiddle(moveDistance, now->reversing, d, previousDistance)) PlaySwoosh();
  previousDistance = d;
}

// The clock runs on local copies and no sound is played, so a forecast leaves the real swing
// untouched. `now` carries the last pose over frames for which Tick gives no moment, and its
// rotation stays as passed in.
void OscillatePosition::ForecastRunning(float dt, Pose now, std::span<Pose> poses) const {
  // Without a cycle length the object stays at rest, as in the frame step.
  if (!(duration > 0)) return std::fill(poses.begin(), poses.end(), now);
  float elapsed = timeElapsed;
  bool reversing = isReversing;
  for (Pose& pose : poses) {
    if (auto moment = swing::Tick(elapsed, reversing, randomDelay, duration, dt)) {
      now.position = PositionAt(moveDistance * moment->fraction);
    }
    pose = now;
  }
}

void OscillatePosition::Describe(platform::TypeBuilder<OscillatePosition>& t) {
  QUORVEL_FIELDS(t, moveAxis, moveDistance, duration, useRandomDelay, maxRandomDelay, swooshClip, audioSource,
                 startPosition, timeElapsed, isReversing, randomDelay, previousDistance);
  QUORVEL_OPERATIONS(t, PlaySwoosh);
}

}  // namespace game
