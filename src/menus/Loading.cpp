#include "menus/Loading.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace game {

void Loading::Start() {
  ProgressText = object().GetComponent<platform::Text>();
  if (!ProgressText) {
    platform::log::Warning("Loading: there is no text label on " + object().name);
    return;
  }
  ShowWhileLoading();
  StartRoutine(AnimateLoadingText());
}

// After the frame's own calls, routines and delayed calls: a load asked for anywhere in the frame
// shows in the picture drawn at its end.
void Loading::LateUpdate() { ShowWhileLoading(); }

// Only the label's drawing is switched: the dots keep counting underneath, as they always do.
void Loading::ShowWhileLoading() {
  const bool loading = world().scenes().LoadPending();
  if (ProgressText && ProgressText->enabled() != loading) ProgressText->SetEnabled(loading);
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
