#include "menus/Loading.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace game {

void Loading::Start() {
  ProgressText = object().GetComponent<platform::Text>();
  if (!ProgressText) {
    platform::log::Warning("Loading: there is no text label on " + object().name);
    return;
  }
  StartRoutine(AnimateLoadingText());
}

platform::Routine Loading::AnimateLoadingText() {
  int dots = 1;
  while (true) {
    std::string label = "Loading" + std::string(static_cast<size_t>(dots), '.');
    dots = dots == 3 ? 1 : dots + 1;
    platform::log::Info(label);
    if (ProgressText) ProgressText->SetText(label);
    co_await platform::WaitSeconds{1};
  }
}

// ProgressText is taken from the object when the scene starts, so no field is set in scenes.
void Loading::Describe(platform::TypeBuilder<Loading>&) {}

}  // namespace game
