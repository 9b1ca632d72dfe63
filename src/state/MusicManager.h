// Background music and button clicks, one player for the whole run: the first copy survives
// every scene load and any later copy removes itself at once. The player's music and effects
// switches silence the music and the clicks.
#pragma once

#include <cstdint>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace game {

class MusicManager : public platform::Component {
 public:
  // The world's player: the first one made.
  static platform::Handle<MusicManager> Instance(platform::World& world);

  platform::Handle<platform::AudioSource> bgMusicSource;
  platform::Handle<platform::AudioSource> buttonClickSource;

  void Awake() override;
  void OnEnable() override;

  // Plays a click once on the click source, over anything still sounding, then sets its volume to 0.2.
  void PlaySFX(const platform::ClipRef& sfxClip);
  // A click was asked for in this frame (heard or not, as the effects switch says).
  bool ClickedThisFrame() const;
  void PlayBgMusic();
  void StopBgMusic();
  // Starts the music unless it is already playing (the play and level-selection scenes do this).
  void EnsureMusicPlaying();
  // Follows the music switch at once: the music plays on unheard while it is off.
  void ApplySoundSettings();

  static void Describe(platform::TypeBuilder<MusicManager>& t);
 private:
  uint64_t lastClickFrame_ = UINT64_MAX;
};

}  // namespace game
