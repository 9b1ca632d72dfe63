// The main menu's way into the endless run and the daily track: two operations for its buttons.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

class EndlessEntry : public platform::Component {
 public:
  void PlayEndless();
  void PlayDaily();

  static void Describe(platform::TypeBuilder<EndlessEntry>& t);
};

}  // namespace game
