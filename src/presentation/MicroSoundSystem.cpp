/*
 * Looks clips up by name and plays them on an idle source from the pool. Initialize builds the
 * name index from AudioClips, either in Start or earlier, when Instance first finds the component.
 * Play needs both a free source and a known name, and starts nothing otherwise.
 */
#include "presentation/MicroSoundSystem.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace game {

platform::Handle<MicroSoundSystem> MicroSoundSystem::instance_;

MicroSoundSystem* MicroSoundSystem::Instance() {
  if (instance_) return instance_.Get();
  if (platform::World::HasCurrent()) {
    if (auto* found = platform::World::Current().FindFirstActive<MicroSoundSystem>()) {
      instance_ = found;
      // Indexing here lets a caller that arrives before Start play sounds already; Start then runs
      // Initialize a second time.
      found->Initialize();
      return found;
    }
  }
  platform::log::Info(
      "Could not locate an MicroSoundSystem object. You have to have exactly one MicroSoundSystem in the scene.");
  return nullptr;
}

void MicroSoundSystem::Start() {
  instance_ = this;
  Initialize();
}

void MicroSoundSystem::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

void MicroSoundSystem::Initialize() {
  platform::log::Info("INITIALIZATION");
  AddClips(AudioClips);
}

void MicroSoundSystem::AddClips(const std::vector<platform::ClipRef>& clips) {
  for (const platform::ClipRef& clip : clips) {
    if (!clip) continue;
    platform::log::Info("Adding " + clip->name);
    // An existing entry is left untouched, so repeated initialisation keeps the index intact,
    // although the line above is logged again.
    clips_.try_emplace(clip->name, clip);
  }
}

platform::AudioSource* MicroSoundSystem::GetAudioSource() const {
  for (const auto& h : AudioSources) {
    platform::AudioSource* s = h.Get();
    if (s && !s->IsPlaying() && s->PlayingOneShots() == 0) return s;
  }
  return nullptr;
}

const platform::ClipRef* MicroSoundSystem::FindClip(std::string_view clipName) const {
  // The transparent hash and comparison let the lookup use the view without building a
  // std::string.
  auto it = clips_.find(clipName);
  // The pointer leads into the map and stays valid while that entry exists, even if later
  // insertions rehash it.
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
