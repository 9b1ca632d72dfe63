/*
 * Turns a move or a turn into a single tween through one shared helper, which fixes the ease and
 * names all three axes. The other options keep their defaults, so a glide runs once, without
 * delay, in world space.
 */
#include "platform/tween/Glide.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/tween/TweenService.h"

namespace platform::glide {
namespace {

void Start(Transform& transform, TweenService::Property property, Vec3 target, float seconds,
           std::function<void()> onComplete) {
  SceneObject& object = transform.Object();
  TweenService::Of(object.world())
      .Start(object, property, target, {true, true, true},
             {.time = seconds, .ease = kEase, .onComplete = std::move(onComplete)});
}

}  // namespace

void Move(Transform& transform, Vec3 worldPosition, float seconds, std::function<void()> onComplete) {
  Start(transform, TweenService::Property::Position, worldPosition, seconds, std::move(onComplete));
}

void Rotate(Transform& transform, Vec3 eulerDegrees, float seconds, std::function<void()> onComplete) {
  // Property::Rotation blends whole orientations, where tween::RotateTo blends separate angles.
  Start(transform, TweenService::Property::Rotation, eulerDegrees, seconds, std::move(onComplete));
}

}  // namespace platform::glide
