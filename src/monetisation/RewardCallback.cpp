#include "monetisation/RewardCallback.h"

#include "platform/core/World.h"

namespace game {

void RewardCallback::Set(std::function<void(bool)> fn, platform::Lived* owner) {
  fn_ = std::move(fn);
  owner_ = owner;
  world_ = nullptr;
  sceneId_.reset();
}

void RewardCallback::SetForScene(std::function<void(bool)> fn, platform::Lived* keeper, platform::World& world) {
  Set(std::move(fn), keeper);
  world_ = &world;
  sceneId_ = world.scenes().ActiveSceneId();
}

bool RewardCallback::Reachable() const {
  if (!fn_ || !owner_) return false;
  // The keeper lives in that world, so the world is still there to ask.
  return !sceneId_ || world_->scenes().ActiveSceneId() == *sceneId_;
}

bool RewardCallback::Call(bool value) const {
  if (!Reachable()) return false;
  // A copy: the callback may ask for the next video and so replace itself while it runs.
  std::function<void(bool)> fn = fn_;
  fn(value);
  return true;
}

}  // namespace game
