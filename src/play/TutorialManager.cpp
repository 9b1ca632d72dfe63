/*
 * Walks the player through the prompts in tutorialPanels. Trigger callbacks drive it: entering a
 * zone shows the panel at panelCounter, advances the counter and slows time, and leaving the zone
 * hides the latest panel. Update and the touch operation can hide it earlier. Because the counter
 * moves on at the moment of showing, the latest prompt is at panelCounter - 1.
 */
#include "play/TutorialManager.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/PrefKeys.h"

namespace game {

namespace {
constexpr int kJumpPromptShown = 2;  // panelCounter once the jump prompt is the latest
constexpr int kTiltPromptShown = 3;  // and once the tilt prompt is
}  // namespace

void TutorialManager::OnTriggerEnter(platform::Collider& other) {
  if (!other.object().CompareTag(ZoneTag)) return;
  if (panelCounter < 0 || panelCounter >= static_cast<int>(tutorialPanels.size()) ||
      !tutorialPanels[static_cast<size_t>(panelCounter)]) {
    platform::log::Warning(platform::Str("TutorialManager: no prompt ", panelCounter, " for this zone"));
    return;
  }
  tutorialPanels[static_cast<size_t>(panelCounter)]->SetActive(true);
  platform::log::Info(platform::Str("Tutorial prompt ", panelCounter, " shown"));
  // From 1, for example, panel 1 comes up and the counter becomes 2, which is kJumpPromptShown;
  // Answer(1) then hides that same panel.
  ++panelCounter;
  if (panelCounter == kTiltPromptShown) restingTilt_ = platform::Input::Of(world()).Acceleration();
  world().SetTimeScale(PromptTimeScale);
}

void TutorialManager::OnTriggerExit(platform::Collider& other) {
  if (!other.object().CompareTag(ZoneTag)) return;
  HidePrompt(panelCounter - 1);
  if (panelCounter == kTiltPromptShown) MarkTutorialDone();
}

void TutorialManager::Update() {
  // Frozen time is the pause panel's or the failure's: an answer must not set the game running.
  if (world().TimeScale() == 0) return;
  const platform::Input& input = platform::Input::Of(world());
  if (panelCounter == kJumpPromptShown && input.GetKeyDown(platform::Key::Space)) Answer(1);
  if (panelCounter == kTiltPromptShown && SteeringInput()) {
    Answer(2);
    MarkTutorialDone();
  }
}

// With a threshold of 0.2 and a resting x of 0.1, the device has to read above 0.3 or below -0.1.
bool TutorialManager::SteeringInput() const {
  const platform::Input& input = platform::Input::Of(world());
  platform::Vec3 tilt = input.Acceleration();
  return input.GetAxis("Horizontal") != 0 || std::fabs(tilt.x - restingTilt_.x) > tiltThreshold;
}

void TutorialManager::OnJumpTutorialComplete() {
  if (world().TimeScale() == 0) return;
  Answer(panelCounter - 1);
}

void TutorialManager::Answer(int index) {
  if (HidePrompt(index)) platform::log::Info(platform::Str("Tutorial prompt ", index, " answered"));
}

// Returns whether the panel was showing, so a repeated answer, such as a second press of space, is
// not logged again; time is still set to full speed.
bool TutorialManager::HidePrompt(int index) {
  if (index < 0 || index >= static_cast<int>(tutorialPanels.size()) || !tutorialPanels[static_cast<size_t>(index)]) {
    platform::log::Warning(platform::Str("TutorialManager: no prompt ", index, " to hide"));
    return false;
  }
  platform::SceneObject& prompt = *tutorialPanels[static_cast<size_t>(index)];
  const bool wasShown = prompt.ActiveSelf();
  prompt.SetActive(false);
  world().SetTimeScale(1);
  return wasShown;
}

// Done is stored as the text "false"; writing it again, as steering and then leaving the zone may
// do, changes nothing.
void TutorialManager::MarkTutorialDone() { platform::Prefs(world()).SetString(keys::kTutorial, "false"); }

void TutorialManager::Describe(platform::TypeBuilder<TutorialManager>& t) {
  QUORVEL_FIELDS(t, tutorialPanels, panelCounter, tiltThreshold);
  QUORVEL_OPERATIONS(t, OnJumpTutorialComplete);
}

}  // namespace game
