// The run's lines on a cleared panel: its time, the level's best, the crystals picked up and the
// medal earned, the medal
// line in the medal's own colour (its name says it too, so colour is never the only sign).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"
#include "records/LevelMedals.h"

namespace game {

class RunSummary : public platform::Component {
 public:
  platform::Handle<platform::Text> runTimeText;
  platform::Handle<platform::Text> bestTimeText;
  platform::Handle<platform::Text> medalText;
  platform::Handle<platform::Text> crystalsText;
  // Bronze, silver, gold; the medal line keeps its own colour when an entry is missing.
  std::vector<platform::Color> medalColors;

  void Show(const std::string& runTime, const std::string& best, const std::string& medalLine, Medal medal,
            const std::string& crystalsLine);

  static void Describe(platform::TypeBuilder<RunSummary>& t);
};

}  // namespace game
