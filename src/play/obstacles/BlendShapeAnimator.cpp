/*
 * Runs the weight animation as nested routines: Awake finds the mesh, Start checks it and the
 * shape index, and AnimateBlendShape then runs AnimateToValue up and down in turn, waiting for
 * each half to end. Each half begins at the weight the mesh has at that moment. The mesh is held
 * by a handle and looked up again after each wait, so the routines end quietly once it is gone.
 */
#include "play/obstacles/BlendShapeAnimator.h"

#include <limits>
#include "platform/core/Registry.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace game {

void BlendShapeAnimator::Awake() { mesh_ = object().GetComponentInChildren<platform::DeformableMesh>(); }

void BlendShapeAnimator::Start() {
  platform::DeformableMesh* mesh = mesh_.Get();
  if (!mesh) {
    platform::log::Error(platform::Str("BlendShapeAnimator: no deformable mesh renderer found on '", object().name,
                                       "' or its children"));
    return;
  }
  // Checked once here: the mesh would otherwise log the bad index on every frame forever.
  if (blendShapeIndex < 0 || blendShapeIndex >= mesh->BlendShapeCount()) {
    platform::log::Error(platform::Str("BlendShapeAnimator on '", object().name, "': the mesh has no blend shape ",
                                       blendShapeIndex, " (it has ", mesh->BlendShapeCount(), ")"));
    return;
  }
  StartRoutine(AnimateBlendShape());
}

platform::Routine BlendShapeAnimator::AnimateBlendShape() {
  for (;;) {
    platform::RoutineHandle up = StartRoutine(AnimateToValue(maxBlendShapeValue));
    if (!up) co_return;
    co_await up;
    platform::RoutineHandle down = StartRoutine(AnimateToValue(0));
    if (!down) co_return;
    co_await down;
    // With the mesh gone, AnimateToValue returns before its first frame wait, so without this test
    // the endless loop could keep starting halves within a single frame.
    if (!mesh_) co_return;
  }
}

platform::Routine BlendShapeAnimator::AnimateToValue(float targetValue) {
  platform::DeformableMesh* mesh = mesh_.Get();
  if (!mesh) co_return;
  float elapsed = 0;
  // The first rise starts from whatever weight the mesh already has: from 30 towards 100, a curve
  // value of 0.5 gives 65.
  const float startValue = mesh->GetBlendShapeWeight(blendShapeIndex);
  // A speed of 0 (or below) holds the weight where it is instead of jumping between the ends.
  const float length = animationSpeed > 0 ? 1 / animationSpeed : std::numeric_limits<float>::infinity();
  while (elapsed < length) {
    mesh = mesh_.Get();
    if (!mesh) co_return;
    // A keyed curve can overshoot between its keys; the clamp keeps the weight between start and
    // target.
    float c = platform::Clamp01(animationCurve.Evaluate(elapsed / length));
    mesh->SetBlendShapeWeight(blendShapeIndex, startValue + c * (targetValue - startValue));
    elapsed += world().DeltaTime();
    co_await platform::NextFrame{};
  }
  // The loop ends without having shown the full length, and a keyed curve need not end at 1, so
  // the exact target is set here.
  if ((mesh = mesh_.Get())) mesh->SetBlendShapeWeight(blendShapeIndex, targetValue);
}

void BlendShapeAnimator::Describe(platform::TypeBuilder<BlendShapeAnimator>& t) {
  QUORVEL_FIELDS(t, blendShapeIndex, maxBlendShapeValue, animationSpeed, animationCurve);
}

}  // namespace game
