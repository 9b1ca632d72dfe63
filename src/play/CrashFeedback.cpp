/*
 * Turns the level's failure signal into one shake and one flash: the handler only sets a flag, and
 * Update acts on it a single time, handing the fade to a routine that runs across frames.
 */
#include "play/CrashFeedback.h"

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "play/ChaseCamera.h"
#include "play/GameplayManager.h"

namespace game {

void CrashFeedback::Start() {
  if (flash) flash->object().SetActive(false);
  if (gameplayManager) gameplayManager->LevelFailed.Connect(this, [this] { crashed_ = true; });
}

// Played in the update of the frame the failure began, before the chase camera's late update.
void CrashFeedback::Update() {
  if (played_ || !crashed_) return;
  played_ = true;
  if (chaseCamera) chaseCamera->Shake(shakeDuration, shakeStrength);
  if (flash) StartRoutine(Flash());
}

platform::Routine CrashFeedback::Flash() {
  flash->object().SetActive(true);
  platform::Color c = flash->color;
  // Fades linearly in unscaled time: with the default 0.4 seconds and 0.55 alpha, 0.1 seconds in
  // gives 0.55 * 0.75 = 0.4125. A zero duration skips the loop, so the division never sees it.
  for (float elapsed = 0; elapsed < flashDuration; elapsed += world().time().unscaledDeltaTime) {
    flash->color = {c.r, c.g, c.b, flashAlpha * (1 - elapsed / flashDuration)};
    co_await platform::NextFrame{};
  }
  flash->object().SetActive(false);
}

void CrashFeedback::Describe(platform::TypeBuilder<CrashFeedback>& t) {
  QUORVEL_FIELDS(t, gameplayManager, chaseCamera, flash, shakeDuration, shakeStrength, flashDuration, flashAlpha);
}

}  // namespace game
