// The game's built-in clips, made from nothing but our own arithmetic: the interface effects,
// the ship's jump and landing, the crash, the level jingles and the looping background music.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/audio/SoundClip.h"

namespace platform {

class ClipSynthesis {
 public:
  // Names of every clip this file can make.
  static const std::vector<std::string>& Names();
  // Makes the named clip afresh (the same samples every time); nothing for an unknown name.
  static std::optional<SoundClip> Make(const std::string& name);

  // The individual makers, also used by Make.
  static SoundClip Click();
  static SoundClip Jump();
  static SoundClip Land();
  static SoundClip Swoosh();
  static SoundClip Explosion();
  static SoundClip LevelComplete();
  static SoundClip LevelFailed();
  static SoundClip Pickup();
  // A seamless loop: the sample after the last one is the first one.
  static SoundClip Music();
};

}  // namespace platform
