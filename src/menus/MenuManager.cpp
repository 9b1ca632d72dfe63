#include "menus/MenuManager.h"

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "state/Edition.h"
#include "state/MusicManager.h"
#include "state/SceneNames.h"

namespace game {

void MenuManager::Start() {
  if (world().TimeScale() == 0) world().SetTimeScale(1);
  // A cleared level stops the music; the menu brings it back.
  if (MusicManager* music = MusicManager::Instance(world()).Get()) music->EnsureMusicPlaying();
}

void MenuManager::playButtonClick() {
  world().scenes().LoadScene(scenes::kLevelSelection);
  // The load happens after this frame and the music player outlives it, so the click is heard.
  if (MusicManager* music = MusicManager::Instance(world()).Get()) music->PlaySFX(buttonClick);
}

void MenuManager::classicButtonClick() {
  edition::Switch(world(), edition::kClassic);
  if (MusicManager* music = MusicManager::Instance(world()).Get()) music->PlaySFX(buttonClick);
}

void MenuManager::Describe(platform::TypeBuilder<MenuManager>& t) {
  t.LoadsScenes({scenes::kLevelSelection});
  QUORVEL_FIELDS(t, buttonClick);
  QUORVEL_OPERATIONS(t, playButtonClick, classicButtonClick);
}

}  // namespace game
