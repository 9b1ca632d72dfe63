/*
 * Answers a lifted touch by asking the world's sound player for the named clip and reporting the
 * result on the effect line.
 */
#include "lab/LabSoundPad.h"

#include "presentation/MicroSoundSystem.h"

namespace game {

void LabSoundPad::Start() {
  if (auto* c = object().GetComponent<ObserverCollider>()) c->TouchUp += Bound<&LabSoundPad::OnTap>(this);
}

void LabSoundPad::OnTap(ObserverTouch&) {
  MicroSoundSystem* sound = MicroSoundSystem::Instance(world());
  // Without a player the && skips the call and leaves played false.
  const bool played = sound && sound->Play(clipName);
  if (status) {
    status->Report(LabStatus::Area::Effect,
                   played ? "sound '" + clipName + "' played" : "sound '" + clipName + "' not played: no free source");
  }
}

void LabSoundPad::Describe(platform::TypeBuilder<LabSoundPad>& t) { QUORVEL_FIELDS(t, status, clipName); }

}  // namespace game
