/*
 * Sets the size each frame from the scale taken in Start plus an eased growth along the axis, so
 * repeated pulses do not add up.
 */
#include "play/obstacles/OscillateScale.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "play/obstacles/Swing.h"

namespace game {

float OscillateScale::EaseInOut(float t) { return swing::CubicEaseInOut(t); }

void OscillateScale::Start() {
  startScale = transform().LocalScale();
  if (useRandomDelay) randomDelay = world().random().Range(0.0f, maxRandomDelay);
  if (!(duration > 0)) {
    platform::log::Warning(platform::Str("OscillateScale on '", object().name, "': duration ", duration,
                                         " is not above 0; the object keeps its size"));
  }
}

void OscillateScale::Update() {
  if (!(duration > 0)) return;
  auto now = swing::Tick(timeElapsed, isReversing, randomDelay, duration, world().DeltaTime());
  if (!now) return;
  // The growth is added, not multiplied: with a factor of 2 and the axis (1, 1, 1), a component of
  // 10 peaks at about 10.58. A factor of 1 changes nothing and one below 1 shrinks.
  transform().SetLocalScale(startScale + swing::UnitOrZero(scaleAxis) * ((scaleFactor - 1) * now->fraction));
}

void OscillateScale::Describe(platform::TypeBuilder<OscillateScale>& t) {
  QUORVEL_FIELDS(t, scaleAxis, scaleFactor, duration, useRandomDelay, maxRandomDelay, startScale, timeElapsed,
                 isReversing, randomDelay);
}

}  // namespace game
