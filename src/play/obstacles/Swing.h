// What the swinging obstacles share: their eased swing curve, the test that tells when a swing
// passes its middle (the moment its swoosh belongs to), and playing that swoosh.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"

namespace game::swing {

// Cubic ease-in-out over one swing: slow off the end, fastest through the middle. t is clamped
// to [0, 1]; a non-number counts as 0 so a broken counter cannot throw an obstacle to infinity.
float CubicEaseInOut(float t);

// Progress through a swing of `duration / 2` seconds after `elapsed` seconds of it.
float Progress(float elapsed, float duration);

// The clock of an oscillator whose first swing waits `delay` seconds. While the wait runs it
// only counts and returns false: nothing moves this frame.
bool DelayOver(float& timeElapsed, float delay, float dt);
// After a frame's motion: counts the frame, and at the end of a swing goes back to the end of the
// wait and turns round (what is left of the frame's delta is dropped on purpose).
void Advance(float& timeElapsed, bool& isReversing, float delay, float duration, float dt);

// Whether the displacement crossed the middle of the swing this frame. "Upward" is the way the
// value grows: outward for a positive amplitude, the way back for a negative one.
bool PassesMiddle(float amplitude, bool isReversing, float value, float previous);

// The unit vector along `axis`, or zero for an axis too short to have a direction.
platform::Vec3 UnitOrZero(platform::Vec3 axis);

// Plays `clip` once over whatever the source is already playing, when both exist.
void PlayOnce(platform::AudioSource* source, const platform::ClipRef& clip);

}  // namespace game::swing
