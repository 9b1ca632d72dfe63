#include "play/Crystal.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "state/SFXManager.h"

namespace game {

void Crystal::OnTriggerEnter(platform::Collider& other) {
  if (collected_ || !other.object().CompareTag("Player")) return;
  collected_ = true;
  // Hidden by its size, not switched off: switching parts on and off costs the physics and the
  // scene allocations, and the endless run lays its crystals again and again.
  if (platform::Transform* gem = transform().Find("Gem")) gem->SetLocalScale(platform::Vec3(0));
  if (auto* burst = object().GetComponentInChildren<platform::ParticleSystem>()) burst->Play();
  if (SFXManager* sfx = SFXManager::Instance(world()).Get()) sfx->PlaySFX(pickupClip);
  // Made once: the endless run collects its crystals again and again, with no allocation.
  if (line_.empty()) line_ = platform::Str("Crystal collected: ", object().name);
  platform::log::Info(line_);
}

void Crystal::Reset() {
  collected_ = false;
  if (platform::Transform* gem = transform().Find("Gem")) gem->SetLocalScale(platform::Vec3(1));
}

void Crystal::Describe(platform::TypeBuilder<Crystal>& t) { QUORVEL_FIELDS(t, pickupClip); }

CrystalCount CrystalTally::Count(const platform::World& world) {
  world.FindAllActive(found_);
  CrystalCount count;
  count.total = static_cast<int>(found_.size());
  for (const Crystal* c : found_) count.collected += c->Collected() ? 1 : 0;
  return count;
}

}  // namespace game
