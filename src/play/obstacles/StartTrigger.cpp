#include "play/obstacles/StartTrigger.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace game {
namespace {

// Components of this kind on active objects right now, disabled components included.
template <typename T>
std::vector<platform::Handle<T>> FindOnActiveObjects(platform::World& world) {
  std::vector<platform::Handle<T>> found;
  for (T* c : world.FindAllActive<T>()) found.emplace_back(c);
  return found;
}

template <typename T>
void SetAllEnabled(const std::vector<platform::Handle<T>>& list, bool on) {
  for (const auto& h : list) {
    if (T* c = h.Get()) c->SetEnabled(on);
  }
}

}  // namespace

template <typename Visit>
void StartTrigger::ForEachArray(Visit&& visit) {
  visit(scriptAArray);
  visit(scriptBArray);
  visit(scriptCArray);
  visit(scriptDArray);
  visit(scriptEArray);
  visit(scriptFArray);
}

void StartTrigger::Start() { StartRoutine(ScanOnNextFrame()); }

platform::Routine StartTrigger::ScanOnNextFrame() {
  // By the next frame the level shown for this run is active and its obstacles have taken
  // their rest poses in their own start-up.
  co_await platform::NextFrame{};
  platform::World& w = world();
  scriptAArray = FindOnActiveObjects<OscillatePosition>(w);
  scriptBArray = FindOnActiveObjects<OscillateRotation>(w);
  scriptCArray = FindOnActiveObjects<OscillateRotationFixed>(w);
  scriptDArray = FindOnActiveObjects<RotationScript>(w);
  scriptEArray = FindOnActiveObjects<RotateObject>(w);
  scriptFArray = FindOnActiveObjects<UFOController>(w);
  ForEachArray([](auto& list) { SetAllEnabled(list, false); });
}

void StartTrigger::OnTriggerEnter(platform::Collider& other) {
  if (hasTriggered || !other.object().CompareTag(kPlayerTag)) return;
  hasTriggered = true;
  ForEachArray([](auto& list) { SetAllEnabled(list, true); });
  platform::log::Info("Start Trigger activated. Scripts are now enabled!");
}

void StartTrigger::Describe(platform::TypeBuilder<StartTrigger>& t) {
  QUORVEL_FIELDS(t, hasTriggered, scriptAArray, scriptBArray, scriptCArray, scriptDArray, scriptEArray, scriptFArray);
}

}  // namespace game
