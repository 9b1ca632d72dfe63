/*
 * Plays clips by name on whichever pooled source is free. AddClips fills the name index from the
 * scene's list, and Play joins GetAudioSource and FindClip. Initialisation can run twice, first
 * through Instance and later through Start, and the second pass leaves the index as it was.
 */
#include "presentation/MicroSoundSystem.h"

#include "platform/core/Instances.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace game {

MicroSoundSystem* MicroSoundSystem::Instance(platform::World& world) {
  platform::Handle<MicroSoundSystem>& instance = platform::TheInstance<MicroSoundSystem>(world);
  if (instance) return instance.Get();
  if (auto* found = world.FindFirstActive<MicroSoundSystem>()) {
    instance = found;
    // Indexing here lets a caller play sounds before this component's own Start has run.
    found->Initialize();
    return found;
  }
  platform::log::Info(
      "Could not locate an MicroSoundSystem object. You have to have exactly one MicroSoundSystem in the scene.");
  return nullptr;
}

void MicroSoundSystem::Start() {
  platform::TheInstance<MicroSoundSystem>(world()) = this;
  Initialize();
}

void MicroSoundSystem::OnDestroy() {
  platform::Handle<MicroSoundSystem>& instance = platform::TheInstance<MicroSoundSystem>(world());
  if (instance.Get() == this) instance.Reset();
}

void MicroSoundSystem::Initialize() {
  platform::log::Info("INITIALIZATION");
  AddClips(AudioClips);
}

void MicroSoundSystem::AddClips(const std::vector<platform::ClipRef>& clips) {
  for (const platform::ClipRef& clip : clips) {
    if (!clip) continue;
    platform::log::Info("Adding " + clip->name);
    // try_emplace leaves an existing name untouched, which also makes repeated calls harmless.
    clips_.try_emplace(clip->name, clip);
  }
}

platform::AudioSource* MicroSoundSystem::GetAudioSource() const {
  for (const auto& h : AudioSources) {
    platform::AudioSource* s = h.Get();
    // Destroyed sources are skipped, and both kinds of playback must have ended.
    if (s && !s->IsPlaying() && s->PlayingOneShots() == 0) return s;
  }
  return nullptr;
}

const platform::ClipRef* MicroSoundSystem::FindClip(std::string_view clipName) const {
  auto it = clips_.find(clipName);
  // The pointer refers to the map's own entry, which stays put when later clips are added.
  return it == clips_.end() ? nullptr : &it->second;
}

bool MicroSoundSystem::Play(std::string_view clipName) {
  platform::AudioSource* source = GetAudioSource();
  if (!source) return false;
  const platform::ClipRef* clip = FindClip(clipName);
  if (!clip) return false;
  source->PlayOneShot(*clip);
  return true;
}

void MicroSoundSystem::Describe(platform::TypeBuilder<MicroSoundSystem>& t) {
  QUORVEL_FIELDS(t, AudioSources, AudioClips);
}

}  // namespace game
