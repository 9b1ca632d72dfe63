/*
 * Translates the public tween calls into calls on the TweenService of the object's World.
 * Full-vector overloads wrap their values as Coordinates and join the per-coordinate path, which
 * splits them into a target and a mask of named axes.
 */
#include "platform/tween/Tween.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/tween/TweenService.h"

namespace platform::tween {
namespace {

// An unnamed coordinate travels as 0 with its mask false: {.y = 5} becomes (0, 5, 0) with {false,
// true, false}, and the mask keeps x and z from being driven to 0.
void Start(SceneObject& object, TweenService::Property property, Coordinates to, Options options) {
  TweenService::Of(object.world())
      .Start(object, property, Vec3(to.x.value_or(0), to.y.value_or(0), to.z.value_or(0)),
             {to.x.has_value(), to.y.has_value(), to.z.has_value()}, std::move(options));
}

Coordinates All(Vec3 v) { return {v.x, v.y, v.z}; }

}  // namespace

void MoveTo(SceneObject& object, Vec3 position, Options options) { MoveTo(object, All(position), std::move(options)); }
void MoveTo(SceneObject& object, Coordinates position, Options options) {
  Start(object, TweenService::Property::Position, position, std::move(options));
}
void RotateTo(SceneObject& object, Vec3 angles, Options options) { RotateTo(object, All(angles), std::move(options)); }
void RotateTo(SceneObject& object, Coordinates angles, Options options) {
  Start(object, TweenService::Property::EulerAngles, angles, std::move(options));
}

void Stop(const SceneObject& object) { TweenService::Of(object.world()).Stop(object); }
void Pause(const SceneObject& object) { TweenService::Of(object.world()).SetPaused(object, true); }
void Resume(const SceneObject& object) { TweenService::Of(object.world()).SetPaused(object, false); }
// Of adds the service when the World has none, so even this query can create it.
bool IsTweening(const SceneObject& object) { return TweenService::Of(object.world()).IsTweening(object); }

}  // namespace platform::tween
