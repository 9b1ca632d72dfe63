/*
 * Keeps a duplicate-free list of animation handles that may change while it is walked. InLoop
 * decides how a removal is handled: outside a walk it takes effect directly, inside one it waits
 * in toBeRemoved_. ApplyRemovals settles that list when the outermost walk ends, and Update calls
 * it each frame to drop dead handles.
 */
#include "presentation/AnimationContainer.h"

#include <algorithm>

#include "platform/core/Instances.h"
#include "platform/core/World.h"

namespace game {

using platform::AnimationPlayer;
using platform::Handle;

AnimationContainer* AnimationContainer::Instance(platform::World& world) {
  Handle<AnimationContainer>& instance = platform::TheInstance<AnimationContainer>(world);
  if (!instance) {
    instance = world.FindFirstActive<AnimationContainer>();
    if (!instance) instance = world.CreateObject("AnimationContainer")->AddComponent<AnimationContainer>();
  }
  return instance.Get();
}

void AnimationContainer::OnDestroy() {
  Handle<AnimationContainer>& instance = platform::TheInstance<AnimationContainer>(world());
  // Destroying a second container must not clear the slot of the registered one.
  if (instance.Get() == this) instance.Reset();
}

void AnimationContainer::AddAnimation2D(AnimationPlayer* animation) {
  if (!animation) return;
  if (InLoop()) std::erase(toBeRemoved_, Handle<AnimationPlayer>(animation));
  if (std::find(animationList_.begin(), animationList_.end(), animation) == animationList_.end()) {
    animationList_.emplace_back(animation);
  }
}

void AnimationContainer::RemoveAnimation2D(AnimationPlayer* animation) {
  if (!animation) return;
  if (!InLoop()) {
    std::erase(animationList_, Handle<AnimationPlayer>(animation));
    return;
  }
  // Erasing here would shift entries under the walk's index: with A, B, C and the index on A, B
  // would move to 0 and the walk would go on to C.
  if (std::find(toBeRemoved_.begin(), toBeRemoved_.end(), animation) == toBeRemoved_.end()) {
    toBeRemoved_.emplace_back(animation);
  }
}

void AnimationContainer::ApplyRemovals() {
  for (const Handle<AnimationPlayer>& gone : toBeRemoved_) {
    if (gone) std::erase(animationList_, gone);
  }
  toBeRemoved_.clear();
  std::erase_if(animationList_, [](const Handle<AnimationPlayer>& h) { return !h; });
}

void AnimationContainer::Update() {
  if (!InLoop()) ApplyRemovals();
}

void AnimationContainer::Describe(platform::TypeBuilder<AnimationContainer>& t) {
  QUORVEL_FIELDS(t, AllowInterpolations);
}

}  // namespace game
