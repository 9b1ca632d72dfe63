/*
 * Plays one-shot effects through the audio source found on its own object. The first copy to wake
 * becomes the world's instance and survives scene loads.
 */
#include "state/SFXManager.h"

#include "platform/core/Instances.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "state/PlayerSettings.h"

namespace game {

platform::Handle<SFXManager> SFXManager::Instance(platform::World& world) {
  return platform::TheInstance<SFXManager>(world);
}

void SFXManager::Awake() {
  platform::Handle<SFXManager>& instance = platform::TheInstance<SFXManager>(world());
  if (instance && instance.Get() != this) {
    // A later copy leaves before it touches the instance or looks up a source.
    world().Destroy(&object());
    return;
  }
  instance = this;
  world().KeepAcrossLoads(&object());
  audioSource = object().GetComponent<platform::AudioSource>();
}

void SFXManager::PlaySFX(const platform::ClipRef& clip) {
  if (!clip) {
    platform::log::Warning("SFXManager: PlaySFX was asked to play a null clip");
    return;
  }
  // The switch is read for each effect, so a change counts from the next one.
  if (audioSource && PlayerSettings::Of(world()).EffectsOn()) audioSource->PlayOneShot(clip);
}

}  // namespace game
