// A tap on this object plays a clip by name through the scene's micro sound player and says
// whether a source was free.
#pragma once

#include <string>

#include "lab/LabStatus.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "touch/ObserverCollider.h"

namespace game {

class LabSoundPad : public platform::Component {
 public:
  platform::Handle<LabStatus> status;
  std::string clipName = "click";

  void Start() override;

  static void Describe(platform::TypeBuilder<LabSoundPad>& t);

 private:
  void OnTap(ObserverTouch& t);
};

}  // namespace game
