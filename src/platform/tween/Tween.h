// Tweens: move or turn a scene object toward a target over a time, with an ease curve, a
// delay and a loop mode, in world or parent space, in scaled or real time.
//
//   using namespace platform;
//   tween::MoveTo(*image, Vec3(-228, 0, 0), {.time = 5});          // all three coordinates
//   tween::MoveTo(*panel, {.y = 0}, {.time = 0.8f, .ease = Ease::Linear,
//                                    .local = true, .realTime = true});  // y only
//   tween::RotateTo(*sign, {.z = 30}, {.time = 1, .delay = 1, .loop = tween::Loop::BackAndForth});
//   tween::Pause(*sign);  tween::Resume(*sign);  tween::Stop(*sign);
//
// - Coordinates a call does not name keep their values. Start values are read when the delay
//   is over, so a tween runs from wherever the object is at that moment.
// - Tweens advance once per frame, right after the components' per-frame calls; one started
//   during a frame first moves in the next frame. An inactive object's tweens wait; a
//   destroyed object's tweens end quietly.
// - A new tween of the same kind (position, or rotation) on an object replaces the running or
//   waiting ones that share a coordinate with it; tweens of different coordinates run together.
// - Angles are degrees; each named angle turns the shorter way round to its target.
// - An object laid out by a UiRect moves by its anchored position (canvas units, x and y) in
//   either space: the rest of its transform plays no part in where it is drawn.
// - `time` <= 0 puts the object on its target as soon as the delay is over and ends the tween,
//   whatever its loop mode.
#pragma once

#include <functional>
#include <optional>

#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

namespace platform {

class SceneObject;

namespace tween {

// The ease of every tween that does not choose one: a quick start that settles softly.
inline constexpr Ease kDefaultEase = Ease::OutCubic;

enum class Loop {
  None,          // runs once and ends
  Repeat,        // jumps back to the start and runs again, for ever
  BackAndForth,  // runs to the target, back to the start, and so on for ever
};

// The coordinates to reach; the ones left empty are not animated.
struct Coordinates {
  std::optional<float> x, y, z;
};

struct Options {
  float time = 1;   // seconds of one pass
  float delay = 0;  // seconds before the start values are read and the move begins
  Ease ease = kDefaultEase;
  Loop loop = Loop::None;
  bool local = false;     // parent space; world space otherwise
  bool realTime = false;  // runs on real time, also while the time scale is 0
  // Called once when a tween without a loop reaches its target; never for a loop, a stopped or
  // replaced tween, or a destroyed object.
  std::function<void()> onComplete;
};

void MoveTo(SceneObject& object, Vec3 position, Options options = {});
void MoveTo(SceneObject& object, Coordinates position, Options options = {});
// Euler angles in degrees, as the transform reads them.
void RotateTo(SceneObject& object, Vec3 angles, Options options = {});
void RotateTo(SceneObject& object, Coordinates angles, Options options = {});

// Every tween of the object, running or waiting for its delay.
void Stop(const SceneObject& object);
void Pause(const SceneObject& object);
void Resume(const SceneObject& object);
// True while the object has a tween that has not ended (paused ones included).
bool IsTweening(const SceneObject& object);

}  // namespace tween
}  // namespace platform
