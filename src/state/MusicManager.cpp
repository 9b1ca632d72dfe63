/*
 * Plays the background music and the clicks through two separate sources on one surviving object.
 * Waking settles which copy is the instance, and enabling it applies the music switch and starts
 * the music. Each click request also leaves its frame number behind, which other code can ask
 * about to avoid a second click.
 */
#include "state/MusicManager.h"

#include "platform/core/Instances.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "state/PlayerSettings.h"

namespace game {

platform::Handle<MusicManager> MusicManager::Instance(platform::World& world) {
  return platform::TheInstance<MusicManager>(world);
}

void MusicManager::Awake() {
  platform::Handle<MusicManager>& instance = platform::TheInstance<MusicManager>(world());
  if (instance && instance.Get() != this) {
    world().Destroy(&object());
    return;
  }
  instance = this;
  world().KeepAcrossLoads(&object());
}

void MusicManager::OnEnable() {
  // Muting comes before playing, so music that is switched off starts unheard.
  ApplySoundSettings();
  EnsureMusicPlaying();
}

void MusicManager::ApplySoundSettings() {
  if (bgMusicSource) bgMusicSource->SetMute(!PlayerSettings::Of(world()).MusicOn());
}

void MusicManager::EnsureMusicPlaying() {
  if (bgMusicSource && !bgMusicSource->IsPlaying()) bgMusicSource->Play();
}

void MusicManager::PlaySFX(const platform::ClipRef& sfxClip) {
  // Marked before the effects switch is looked at, so a silenced click still counts as this
  // frame's click. A null clip marks nothing.
  if (sfxClip) lastClickFrame_ = world().time().frameCount;
  if (!sfxClip || !buttonClickSource || !PlayerSettings::Of(world()).EffectsOn()) return;
  buttonClickSource->PlayOneShot(sfxClip);
  buttonClickSource->SetVolume(0.2f);
}

bool MusicManager::ClickedThisFrame() const { return lastClickFrame_ == world().time().frameCount; }

void MusicManager::PlayBgMusic() {
  if (bgMusicSource) bgMusicSource->Play();
}

void MusicManager::StopBgMusic() {
  if (bgMusicSource) bgMusicSource->Stop();
}

void MusicManager::Describe(platform::TypeBuilder<MusicManager>& t) {
  QUORVEL_FIELDS(t, bgMusicSource, buttonClickSource);
  QUORVEL_OPERATIONS(t, PlayBgMusic, StopBgMusic);
}

}  // namespace game
