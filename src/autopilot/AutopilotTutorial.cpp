// The autopilot in the tutorial scene: the prompts are answered through the same inputs a
// player uses, and the finish is left through the cleared panel's first (main) button.
#include "autopilot/Autopilot.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#include "play/GameplayManager.h"
#include "play/TutorialManager.h"

namespace game {

namespace {
// Steering this little for a frame answers the tilt prompt and moves the ship by a hair.
constexpr float kAnswerSteer = 0.25f;
constexpr double kReadingSeconds = 1.5;
}  // namespace

void Autopilot::AnswerPrompt(platform::World& world, const autopilot::Ship& ship, autopilot::Control& control) {
  TutorialManager* tutorial = world.FindFirstActive<TutorialManager>();
  if (!tutorial) return;
  const int latest = tutorial->panelCounter - 1;
  if (latest < 0 || latest >= static_cast<int>(tutorial->tutorialPanels.size())) return;
  const auto& prompt = tutorial->tutorialPanels[static_cast<size_t>(latest)];
  if (!prompt || !prompt->ActiveSelf()) return;
  // A player reads the prompt before answering it.
  if (readingPrompt_ != latest) {
    readingPrompt_ = latest;
    promptSince_ = world.time().unscaledTime;
  }
  if (world.time().unscaledTime - promptSince_ < kReadingSeconds) return;
  if (latest == 1 && ship.grounded && !ship.jumpPressed) control.jump = true;
  if (latest == 2 && control.axis == 0) control.axis = kAnswerSteer;
}

bool Autopilot::LeaveTutorial(platform::World& world, platform::Input& input) {
  if (tapHeld_) {
    input.InjectTouch(0, platform::TouchPhase::Ended, tapAt_);
    tapHeld_ = false;
    return true;
  }
  if (world.FindAll<TutorialManager>().empty()) return false;
  GameplayManager* gameplay = world.FindFirstActive<GameplayManager>();
  if (!gameplay || !gameplay->levelClearedPopup || !gameplay->levelClearedPopup->ActiveInHierarchy()) {
    clearedSince_.reset();
    return false;
  }
  // A player reads the panel before tapping.
  if (!clearedSince_) clearedSince_ = world.time().unscaledTime;
  if (world.time().unscaledTime - *clearedSince_ < kReadingSeconds) return true;
  auto buttons = gameplay->levelClearedPopup->GetComponentsInChildren<platform::Button>();
  if (buttons.empty()) return false;
  const platform::UiRect* rect = buttons.front()->object().GetComponent<platform::UiRect>();
  if (!rect) return false;
  platform::Rect r = rect->ScreenRect();
  tapAt_ = platform::Vec2(r.x + r.width / 2, r.y + r.height / 2);
  input.ClearAxisOverride("Horizontal");
  input.InjectTouch(0, platform::TouchPhase::Began, tapAt_);
  tapHeld_ = true;
  return true;
}

}  // namespace game
