/*
 * Each enable rewinds the entrance to progress 0, and Update then drives Apply with unscaled time
 * until progress reaches 1, after which it returns at once.
 */
#include "play/PanelEntrance.h"

#include "platform/core/World.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiElement.h"

namespace game {

void PanelEntrance::OnEnable() {
  // Home is recorded only once, because a later enable can find the card still displaced by an
  // unfinished entrance.
  if (card && !homeKnown_) {
    cardHome_ = card->AnchoredPosition();
    homeKnown_ = true;
  }
  elapsed_ = 0;
  arrived_ = false;
  Apply(0);
}

void PanelEntrance::Update() {
  if (arrived_) return;
  // Real time: the failure panel comes in while the game is frozen.
  elapsed_ += world().time().unscaledDeltaTime;
  float progress = duration > 0 ? platform::Clamp01((elapsed_ - hold) / duration) : (elapsed_ >= hold ? 1.0f : 0.0f);
  Apply(progress);
}

void PanelEntrance::Apply(float progress) {
  // Cubic ease-out: progress 0.5 gives 0.875, so with a rise of 160 the card is then 20 units
  // below home.
  float eased = 1 - (1 - progress) * (1 - progress) * (1 - progress);
  object().GetComponentsInChildren(graphics_, true);
  for (auto* graphic : graphics_) graphic->CrossFadeAlpha(eased, 0, true);
  if (card && homeKnown_) card->SetAnchoredPosition(cardHome_ - platform::Vec2(0, rise * (1 - eased)));
  arrived_ = progress >= 1;
  // Buttons nobody can see yet take no taps.
  object().GetComponentsInChildren(buttons_, true);
  for (auto* button : buttons_) button->SetEnabled(arrived_);
}

void PanelEntrance::Describe(platform::TypeBuilder<PanelEntrance>& t) { QUORVEL_FIELDS(t, hold, duration, rise, card); }

}  // namespace game
