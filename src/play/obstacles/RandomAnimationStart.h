// Starts its object's animation state at a random point of its cycle, so copies of the same
// animated decoration do not move in step.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/render/AnimationPlayer.h"

namespace game {

class RandomAnimationStart : public platform::Component {
 public:
  float offsetAnim = 0;   // the start point drawn, as a fraction of the state's length
  std::string titleAnim;  // the state to play

  void Start() override;

  static void Describe(platform::TypeBuilder<RandomAnimationStart>& t);
 private:
  platform::Handle<platform::AnimationPlayer> player_;
};

}  // namespace game
