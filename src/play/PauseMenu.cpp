/*
 * Holds the play scene in one of three states: running, paused, or frozen while a resume counts
 * down. TogglePauseMenu moves between them and keeps the panel, the time scale and the ship's
 * input hold in step. CountDown finishes a resume later, and countdownRun_ tells it whether the
 * toggle that started it is still the latest.
 */
#include "play/PauseMenu.h"

#include <string>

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

// With no active PlayerMovement, only the stored preference changes.
void ApplyTiltSensitivity(platform::World& world, float sensitivity) {
  platform::Prefs(world).SetFloat(keys::kGyroSensitivity, sensitivity);
  if (auto* movement = world.FindFirstActive<PlayerMovement>()) movement->gyroSensitivity = sensitivity;
}

void PauseMenu::Start() {
  if (pauseMenu) pauseMenu->SetActive(false);
  if (resumeCountdown) resumeCountdown->object().SetActive(false);
  if (sensitivitySlider) sensitivitySlider->SetValue(platform::Prefs(world()).GetFloat(keys::kGyroSensitivity, 1.0f));
}

void PauseMenu::Update() {
  if (platform::Input::Of(world()).GetKeyDown(platform::Key::Escape)) TogglePauseMenu();
}

// A toggle while already paused would resume, hence the isPaused test. A running count keeps the
// time scale at 0, which AnotherPanelIsUp would take for another panel, so countingDown_ is tested
// first and the interruption turns the count back into a pause.
void PauseMenu::OnApplicationPause(bool paused) {
  // Play resumes only when the player resumes it, so coming back changes nothing.
  if (!paused || isPaused || (!countingDown_ && AnotherPanelIsUp())) return;
  TogglePauseMenu();
}

bool PauseMenu::AnotherPanelIsUp() const {
  // The failure freezes time and a prompt slows it; the finish shows its panel at full speed.
  if (world().TimeScale() != 1) return true;
  auto* gameplay = world().FindFirstActive<GameplayManager>();
  return gameplay && gameplay->LevelOver();
}

void PauseMenu::Click() {
  if (MusicManager* music = MusicManager::Instance(world()).Get()) music->PlaySFX(buttonClick);
}

void PauseMenu::TogglePauseMenu() {
  Click();
  isPaused = !isPaused;
  if (pauseMenu) pauseMenu->SetActive(isPaused);
  // Makes any waiting count out of date: a resume starts run 2, a pause then makes it 3, and the
  // routine holding 2 quits when it next wakes.
  ++countdownRun_;
  // Pausing, or resuming with no label or a step of zero or less, settles here without a routine,
  // clearing whatever an interrupted count left set.
  if (isPaused || !resumeCountdown || countdownStep <= 0) {
    countingDown_ = false;
    if (resumeCountdown) resumeCountdown->object().SetActive(false);
    HoldShipInput(false);
    world().SetTimeScale(isPaused ? 0.0f : 1.0f);
    return;
  }
  countingDown_ = true;
  HoldShipInput(true);
  world().SetTimeScale(0);
  StartRoutine(CountDown(countdownRun_));
}

platform::Routine PauseMenu::CountDown(int run) {
  resumeCountdown->object().SetActive(true);
  for (int n = 3; n > 0; --n) {
    resumeCountdown->SetText(std::to_string(n));
    // Real seconds, since scaled time stands still here; at the default 0.6 the three waits take
    // 1.8 seconds.
    co_await platform::WaitRealSeconds{countdownStep};
    if (run != countdownRun_) co_return;
  }
  resumeCountdown->object().SetActive(false);
  countingDown_ = false;
  HoldShipInput(false);
  world().SetTimeScale(1);
}

void PauseMenu::HoldShipInput(bool held) {
  if (auto* movement = world().FindFirstActive<PlayerMovement>()) movement->inputHeld = held;
}

void PauseMenu::UpdateSensitivity() {
  if (!sensitivitySlider) return;
  ApplyTiltSensitivity(world(), sensitivitySlider->Value());
}

void PauseMenu::RestartLevel() {
  Click();
  // Closing the panel through the toggle can start a count, so the run number is raised once more
  // below to make that routine quit.
  if (pauseMenu && isPaused) TogglePauseMenu();
  ++countdownRun_;  // the level starts afresh: no count
  countingDown_ = false;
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
  QUORVEL_FIELDS(t, pauseMenu, sensitivitySlider, buttonClick, resumeCountdown, countdownStep);
  QUORVEL_OPERATIONS(t, TogglePauseMenu, UpdateSensitivity, RestartLevel, OnHomeButtonClicked,
                     OnLevelSelectionButtonClicked);
}

}  // namespace game
