// A small sound player for short clips by name: the scene gives it a pool of sound sources and a
// list of clips; Play starts the named clip as a one-shot on the first source that is not busy
// (neither its own clip nor a one-shot still sounding) and says whether it could. Nothing is
// queued and nothing is allocated per sound.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

class MicroSoundSystem : public platform::Component {
 public:
  // The world's sound system, initialised when first found here; logs an info line and gives
  // nullptr when there is none.
  static MicroSoundSystem* Instance(platform::World& world);

  std::vector<platform::Handle<platform::AudioSource>> AudioSources;  // tried in this order
  std::vector<platform::ClipRef> AudioClips;

  void Start() override;
  void OnDestroy() override;

  // Logs "INITIALIZATION" and indexes AudioClips.
  void Initialize();
  // Indexes each clip under its name (the first one of a name wins), logging "Adding <name>".
  void AddClips(const std::vector<platform::ClipRef>& clips);
  platform::AudioSource* GetAudioSource() const;
  // False when every source is busy or no clip has this name (names compare exactly).
  bool Play(std::string_view clipName);
  const platform::ClipRef* FindClip(std::string_view clipName) const;

  static void Describe(platform::TypeBuilder<MicroSoundSystem>& t);

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, platform::ClipRef, NameHash, std::equal_to<>> clips_;
};

}  // namespace game
