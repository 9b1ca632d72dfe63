// The start scene: writes the first-run flag and, when the splash clip ends, loads the
// tutorial on the very first run and the main menu on every later one.
#pragma once

#include "platform/core/Component.h"
#include "platform/video/VideoPlayer.h"

namespace game {

class SplashScreen : public platform::Component {
 public:
  platform::Handle<platform::VideoPlayer> VPSplash;

  void Start() override;
  void OnDestroy() override;
  void OnVideoEnd(platform::VideoPlayer& player);

  static constexpr int kTutorialBuildIndex = 1;
  static constexpr int kMenuBuildIndex = 2;

  static void Describe(platform::TypeBuilder<SplashScreen>& t);
 private:
  int endConnection_ = 0;
};

}  // namespace game
