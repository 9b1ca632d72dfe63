// A tap on this object fades the screen out, switches the lab between its two looks while it is
// dark, and clears it again: the fade's end event drives the switch.
#pragma once

#include "lab/LabStatus.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "presentation/FadeEffects.h"
#include "touch/ObserverCollider.h"

namespace game {

class LabFadeSwitch : public platform::Component {
 public:
  platform::Handle<LabStatus> status;
  platform::Handle<platform::SceneObject> lookA;
  platform::Handle<platform::SceneObject> lookB;

  void Start() override;

  static void Describe(platform::TypeBuilder<LabFadeSwitch>& t);

 private:
  void OnTap(ObserverTouch& t);
  void OnFadeFinished(const EventArgs& args);
  bool showingB_ = false;
  bool fading_ = false;
};

}  // namespace game
