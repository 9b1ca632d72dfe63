// The scene's registry of keyframe animations: clients add and remove entries at any time, also
// while the registry is being walked. A removal asked for during a walk waits until the walk
// ends (and adding the entry again in the same walk cancels it), so the walk runs over the live
// list with an index and never copies it; an entry added during a walk is visited by it.
// ForEachAnimation is that walk, for a client's visit (pause them all, find one that plays a
// state). Each frame the container lets go of animations that have been destroyed.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/render/AnimationPlayer.h"

namespace game {

class AnimationContainer : public platform::Component {
 public:
  // The world's container; makes an object "AnimationContainer" with one when there is none.
  static AnimationContainer* Instance(platform::World& world);

  bool AllowInterpolations = false;  // kept for scenes; nothing reads it

  bool InLoop() const { return loopIndex_ >= 0; }
  const std::vector<platform::Handle<platform::AnimationPlayer>>& AnimationList() const { return animationList_; }
  void AddAnimation2D(platform::AnimationPlayer* animation);
  void RemoveAnimation2D(platform::AnimationPlayer* animation);

  // Calls visit(player) for every registered animation still alive, in the order added; visit
  // may add and remove animations (see above).
  template <typename F>
  void ForEachAnimation(F&& visit) {
    Walk([&](platform::AnimationPlayer* a) {
      if (a) visit(*a);
    });
  }

  void Update() override;
  void OnDestroy() override;

  static void Describe(platform::TypeBuilder<AnimationContainer>& t);

 private:
  template <typename F>
  void Walk(F&& step) {
    if (animationList_.empty()) return;
    const int outer = loopIndex_;
    for (loopIndex_ = 0; loopIndex_ < static_cast<int>(animationList_.size()); ++loopIndex_) {
      step(animationList_[static_cast<size_t>(loopIndex_)].Get());
    }
    loopIndex_ = outer;
    if (outer < 0) ApplyRemovals();
  }
  // The removals asked for during the walk, and every destroyed entry.
  void ApplyRemovals();

  int loopIndex_ = -1;
  std::vector<platform::Handle<platform::AnimationPlayer>> animationList_;
  std::vector<platform::Handle<platform::AnimationPlayer>> toBeRemoved_;
};

}  // namespace game
