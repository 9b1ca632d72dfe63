/*
 * Runs a tap through a small cycle: fade out, swap the looks, fade in. OnTap starts it, and
 * OnFadeFinished is called at the end of both fades, telling them apart by the fade's alpha.
 * fading_ stays set from the tap until the fade-in ends, and taps in between are dropped.
 */
#include "lab/LabFadeSwitch.h"

namespace game {

void LabFadeSwitch::Start() {
  if (auto* c = object().GetComponent<ObserverCollider>()) c->TouchUp += Bound<&LabFadeSwitch::OnTap>(this);
  if (FadeEffects* fade = FadeEffects::Instance(world()))
    fade->EffectFinished += Bound<&LabFadeSwitch::OnFadeFinished>(this);
  // Brings the scene in line with showingB_, which starts false, however the looks were saved.
  if (lookA) lookA->SetActive(true);
  if (lookB) lookB->SetActive(false);
}

void LabFadeSwitch::OnTap(ObserverTouch&) {
  FadeEffects* fade = FadeEffects::Instance(world());
  if (!fade || fading_) return;
  fading_ = true;
  fade->FadeOut();
  if (status) status->Report(LabStatus::Area::Effect, "fade out");
}

void LabFadeSwitch::OnFadeFinished(const EventArgs& args) {
  auto* fade = args.Get<FadeEffects*>(0);
  // Below full alpha the fade that ended was the one that clears the screen, so the cycle is over.
  if (fade->Alpha < 1) {
    if (fading_ && status) status->Report(LabStatus::Area::Effect, showingB_ ? "fade in: look B" : "fade in: look A");
    fading_ = false;
    return;
  }
  // Dark now: change the look before anything shows again, then clear.
  showingB_ = !showingB_;
  if (lookA) lookA->SetActive(!showingB_);
  if (lookB) lookB->SetActive(showingB_);
  if (status) status->Report(LabStatus::Area::Effect, "faded out, switching look");
  fade->FadeIn();
}

void LabFadeSwitch::Describe(platform::TypeBuilder<LabFadeSwitch>& t) { QUORVEL_FIELDS(t, status, lookA, lookB); }

}  // namespace game
