// What the swinging obstacles share: their eased swing curve, the test that tells when a swing
// passes its middle (the moment its swoosh belongs to), and playing that swoosh.
#pragma once

#include <optional>

#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"

namespace game::swing {

// Cubic ease-in-out over one swing (the tween module's curve): slow off the end, fastest through
// the middle. t is clamped to [0, 1]; a non-number counts as 0 so a broken counter cannot throw an
// obstacle to infinity.
float CubicEaseInOut(float t);

// Progress through a swing of `duration / 2` seconds after `elapsed` seconds of it.
float Progress(float elapsed, float duration);

// Where a swing stands in one frame: the share of the amplitude shown, and whether it is on its
// way back.
struct Moment {
  float fraction;
  bool reversing;
};

// One frame of the clock of an oscillator whose first swing waits `delay` seconds. While the
// wait runs it only counts and gives nothing: nothing moves this frame. Otherwise it gives the
// moment to show, then counts the frame, and at the end of a swing goes back to the end of the
// wait and turns round (what is left of the frame's delta is dropped on purpose).
std::optional<Moment> Tick(float& timeElapsed, bool& isReversing, float delay, float duration, float dt);

// Whether the displacement crossed the middle of the swing this frame. "Upward" is the way the
// value grows: outward for a positive amplitude, the way back for a negative one.
bool PassesMiddle(float amplitude, bool isReversing, float value, float previous);

// The unit vector along `axis`, or zero for an axis too short to have a direction.
platform::Vec3 UnitOrZero(platform::Vec3 axis);

// `start` turned by `degrees` about `axis` of its own frame; a zero axis leaves it as it is.
platform::Quat TurnedBy(platform::Quat start, platform::Vec3 axis, float degrees);

// Plays `clip` once over whatever the source is already playing, when both exist.
void PlayOnce(platform::AudioSource* source, const platform::ClipRef& clip);

}  // namespace game::swing
