#include "state/ButtonClickSounds.h"

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "state/MusicManager.h"

namespace game {

// The scene's buttons, shown or not, as it starts. A button's signal runs after its scene-bound
// operations, so a click those played is already marked when this one asks.
void ButtonClickSounds::Start() {
  for (platform::Button* button : world().FindAll<platform::Button>()) {
    button->onClick.Connect(this, [this] {
      MusicManager* music = MusicManager::Instance(world()).Get();
      if (music && !music->ClickedThisFrame()) music->PlaySFX(clickSound);
    });
  }
}

void ButtonClickSounds::Describe(platform::TypeBuilder<ButtonClickSounds>& t) { QUORVEL_FIELDS(t, clickSound); }

}  // namespace game
