// What a crash feels like: the moment the level fails, the chase camera shakes briefly and a
// flash washes over the screen and fades, both in real time, so they play out while the game
// freezes behind the failure panel.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/UiImage.h"

namespace game {

class ChaseCamera;
class GameplayManager;

class CrashFeedback : public platform::Component {
 public:
  platform::Handle<GameplayManager> gameplayManager;
  platform::Handle<ChaseCamera> chaseCamera;
  platform::Handle<platform::UiImage> flash;  // a full-screen image, hidden until a crash
  float shakeDuration = 0.35f;
  float shakeStrength = 0.22f;
  float flashDuration = 0.4f;
  float flashAlpha = 0.55f;

  void Start() override;
  void Update() override;

  static void Describe(platform::TypeBuilder<CrashFeedback>& t);
 private:
  platform::Routine Flash();
  bool crashed_ = false;  // told by the gameplay manager
  bool played_ = false;
};

}  // namespace game
