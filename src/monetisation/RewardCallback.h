// The one stored reward callback of the ad manager, tied to the life of whoever asked for it: a
// reward that arrives after the requester (or the scene it was asked from) is gone must not reach
// destroyed objects, so it is then dropped instead of called.
#pragma once

#include <functional>
#include <optional>

#include "platform/core/Handle.h"

namespace platform {
class World;
}

namespace game {

class RewardCallback {
 public:
  // Called only while `owner` lives.
  void Set(std::function<void(bool)> fn, platform::Lived* owner);
  // Called only while `keeper` lives and `world` still shows the scene that is active now.
  void SetForScene(std::function<void(bool)> fn, platform::Lived* keeper, platform::World& world);

  explicit operator bool() const { return static_cast<bool>(fn_); }
  // Whether a call now would reach the callback.
  bool Reachable() const;
  // Calls it if it is reachable; true when it was called.
  bool Call(bool value) const;

 private:
  std::function<void(bool)> fn_;
  platform::Handle<platform::Lived> owner_;
  platform::World* world_ = nullptr;
  std::optional<int> sceneId_;
};

}  // namespace game
