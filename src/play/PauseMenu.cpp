#include "play/PauseMenu.h"

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "play/GameplayManager.h"
#include "play/PlayerMovement.h"
#include "play/ReloadScene.h"
#include "state/MusicManager.h"
#include "state/PrefKeys.h"
#include "state/SceneNames.h"

namespace game {

void ApplyTiltSensitivity(platform::World& world, float sensitivity) {
  platform::Prefs(world).SetFloat(keys::kGyroSensitivity, sensitivity);
  if (auto* movement = world.FindFirstActive<PlayerMovement>()) movement->gyroSensitivity = sensitivity;
}

void PauseMenu::Start() {
  if (pauseMenu) pauseMenu->SetActive(false);
  if (sensitivitySlider) sensitivitySlider->SetValue(platform::Prefs(world()).GetFloat(keys::kGyroSensitivity, 1.0f));
}

void PauseMenu::Update() {
  if (platform::Input::Current().GetKeyDown(platform::Key::Escape)) TogglePauseMenu();
}

void PauseMenu::OnApplicationPause(bool paused) {
  // Play resumes only when the player resumes it, so coming back changes nothing.
  if (!paused || isPaused || AnotherPanelIsUp()) return;
  TogglePauseMenu();
}

bool PauseMenu::AnotherPanelIsUp() const {
  // The failure freezes time and a prompt slows it; the finish shows its panel at full speed.
  if (world().TimeScale() != 1) return true;
  auto* gameplay = world().FindFirstActive<GameplayManager>();
  return gameplay && gameplay->LevelOver();
}

void PauseMenu::Click() {
  if (MusicManager::Instance) MusicManager::Instance->PlaySFX(buttonClick);
}

void PauseMenu::TogglePauseMenu() {
  Click();
  isPaused = !isPaused;
  if (pauseMenu) pauseMenu->SetActive(isPaused);
  world().SetTimeScale(isPaused ? 0.0f : 1.0f);
}

void PauseMenu::UpdateSensitivity() {
  if (!sensitivitySlider) return;
  ApplyTiltSensitivity(world(), sensitivitySlider->Value());
}

void PauseMenu::RestartLevel() {
  Click();
  if (pauseMenu && isPaused) TogglePauseMenu();
  ReloadActiveScene(world());
}

void PauseMenu::OnHomeButtonClicked() {
  Click();
  world().scenes().LoadScene(scenes::kMenu);
}

void PauseMenu::OnLevelSelectionButtonClicked() {
  Click();
  platform::Prefs(world()).SetInt(keys::kCameFromGameplay, 1);
  world().scenes().LoadScene(scenes::kLevelSelection);
}

void PauseMenu::Describe(platform::TypeBuilder<PauseMenu>& t) {
  t.LoadsScenes({scenes::kMenu, scenes::kLevelSelection});
  QUORVEL_FIELDS(t, pauseMenu, sensitivitySlider, buttonClick);
  QUORVEL_OPERATIONS(t, TogglePauseMenu, UpdateSensitivity, RestartLevel, OnHomeButtonClicked,
                     OnLevelSelectionButtonClicked);
}

}  // namespace game
