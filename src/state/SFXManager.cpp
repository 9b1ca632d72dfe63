/*
 * Awake lets the first instance claim Instance and survive scene loads, while a later copy
 * destroys its own object. PlaySFX then plays through the audio source found there, only while
 * effects are switched on.
 */
#include "state/SFXManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "state/PlayerSettings.h"

namespace game {

platform::Handle<SFXManager> SFXManager::Instance;

void SFXManager::Awake() {
  if (Instance && Instance.Get() != this) {
    world().Destroy(&object());
    return;
  }
  Instance = this;
  world().KeepAcrossLoads(&object());
  audioSource = object().GetComponent<platform::AudioSource>();
}

void SFXManager::PlaySFX(const platform::ClipRef& clip) {
  if (!clip) {
    platform::log::Warning("SFXManager: PlaySFX was asked to play a null clip");
    return;
  }
  if (audioSource && PlayerSettings::Of(world()).EffectsOn()) audioSource->PlayOneShot(clip);
}

}  // namespace game
