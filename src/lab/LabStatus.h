// The touch lab's report of what happened last: one on-screen line per corner of the lab, and
// the same words on the log as "TouchLab: ..." lines, which is what tests read back. It also
// listens to the observer's NC events, so a finger that lands on nothing is reported too.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"
#include "touch/ObserverTouch.h"

namespace game {

class LabStatus : public platform::Component {
 public:
  enum class Area { Drag, Gesture, Click, Effect };

  platform::Handle<platform::Text> dragLabel;
  platform::Handle<platform::Text> gestureLabel;
  platform::Handle<platform::Text> clickLabel;
  platform::Handle<platform::Text> effectLabel;

  void Start() override;

  // Shows `text` on the area's label; `log` also writes it as a TouchLab line.
  void Report(Area area, const std::string& text, bool log = true);

  static void Describe(platform::TypeBuilder<LabStatus>& t);

 private:
  void OnNothingDown(ObserverTouch& t);
  void OnNothingUp(ObserverTouch& t);
};

}  // namespace game
