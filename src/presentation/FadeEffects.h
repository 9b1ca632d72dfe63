// A full-screen fade: a black overlay drawn over everything in the immediate-mode GUI, darkening
// (FadeOut) or clearing (FadeIn) at `FadeSpeed` opacity per second of scaled time, one step per
// GUI draw. The end of every fade is dispatched on `EffectFinished` with the fade component as
// its one argument; the component has switched itself off by then, so a listener that wants the
// screen to stay dark must act at once (change the scene, start the next fade).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/Sprite.h"
#include "touch/EventDispatcher.h"

namespace game {

class FadeEffects : public platform::Component {
 public:
  // The world's fade, the first active one when first asked for; logs an info line and gives
  // nullptr when there is none.
  static FadeEffects* Instance(platform::World& world);

  EventDispatcher EffectFinished;
  float Alpha = 0;    // 0 clear .. 1 black
  float FadeDir = 0;  // -1 clears, +1 darkens
  float FadeSpeed = 0;
  platform::SpriteRef FadeOutTexture;  // stretched over the screen; plain white when not set

  void Start() override;
  void OnGui() override;
  void OnDestroy() override;

  // Clear at once: the next GUI draw ends the fade.
  void FadeIn();
  // From half dark to black.
  void FadeOut();
  void OnEffectFinished();

  static void Describe(platform::TypeBuilder<FadeEffects>& t);
};

}  // namespace game
