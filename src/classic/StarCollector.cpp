/*
 * Looks for touched stars by comparing boxes every frame instead of waiting for trigger events.
 * Each pass goes through all objects of the world, so its cost grows with the whole scene and not
 * just with the stars. Switching a star off also records that it was taken, since inactive objects
 * are skipped.
 */
#include "classic/StarCollector.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderBounds.h"

namespace game {

void StarCollector::Start() {
  if (!player) {
    platform::log::Error("StarCollector: the player reference is missing; assign the ship's object in the scene");
  }
}

void StarCollector::Update() {
  if (player) CheckStarCollection();
}

void StarCollector::CheckStarCollection() {
  for (platform::SceneObject* star : world().AllObjects()) {
    if (!star->CompareTag("Star") || !star->ActiveInHierarchy()) continue;
    auto* collider = star->GetComponent<platform::Collider>();
    // The star stays active after this warning, so the message comes back every frame until it has
    // a trigger collider.
    if (!collider || !collider->IsTrigger()) {
      platform::log::Warning(platform::Str("Star '", star->name, "' is missing a trigger collider!"));
      continue;
    }
    if (IsPlayerTouchingStar(*collider)) star->SetActive(false);
  }
}

bool StarCollector::IsPlayerTouchingStar(const platform::Collider& starCollider) const {
  const platform::Collider* own = player ? player->GetComponent<platform::Collider>() : nullptr;
  if (!own) return false;
  const platform::Bounds a = platform::WorldBounds(*own), b = platform::WorldBounds(starCollider);
  // Boxes meet when the centres are no further apart than the two half sizes together. Half widths
  // 1 and 0.5 reach 1.5, so a gap of exactly 1.5 still counts.
  const platform::Vec3 gap = glm::abs(a.center - b.center), reach = a.Extents() + b.Extents();
  return gap.x <= reach.x && gap.y <= reach.y && gap.z <= reach.z;
}

void StarCollector::Describe(platform::TypeBuilder<StarCollector>& t) { QUORVEL_FIELDS(t, player); }

}  // namespace game
