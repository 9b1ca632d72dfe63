/*
 * Replays the previous best run as a ship model moving along its recorded path. Start creates the
 * model only when the setting, the references, the path and the ship template all allow it;
 * otherwise model_ stays empty and LateUpdate does nothing. After that, LateUpdate samples the
 * path at the current run's time.
 */
#include "records/GhostShip.h"

#include <algorithm>

#include "platform/app/Settings.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "play/GameplayManager.h"
#include "records/LevelRun.h"

namespace game {

void GhostShip::Start() {
  if (!platform::Settings::Get().GetBool("play.showGhost", true) || !levelRun || !gameplayManager) return;
  const auto& best = levelRun->PreviousBest();
  const auto& templates = gameplayManager->shipTemplates;
  if (!best || best->best.path.empty() || templates.empty()) return;
  // The stored index may not fit the present template list: 5 with three templates becomes 2.
  const auto ship = static_cast<size_t>(std::clamp(best->best.ship, 0, static_cast<int>(templates.size()) - 1));
  if (!templates[ship]) return;
  platform::SceneObject* copy = world().Instantiate(*templates[ship], &transform());
  copy->transform().SetLocalPosition(platform::Vec3(0, 0.5f, 0));
  copy->transform().SetLocalRotation(platform::Identity());
  // A model that brought a collider or a body of its own would push the player: they go.
  for (auto* body : copy->GetComponentsInChildren<platform::RigidBody>(true)) world().Destroy(body);
  for (auto* collider : copy->GetComponentsInChildren<platform::Collider>(true)) world().Destroy(collider);
  if (ghostMaterial) {
    for (auto* renderer : copy->GetComponentsInChildren<platform::MeshRenderer>(true))
      renderer->SetMaterial(ghostMaterial);
  }
  model_ = copy;
  platform::log::Info(platform::Str("Ghost of the best run flies along: ", best->best.time, " s"));
  // Places the ghost at once instead of leaving it at its starting position until the next late
  // update.
  LateUpdate();
}

void GhostShip::LateUpdate() {
  if (!model_ || !levelRun) return;
  // This dereference relies on the best run that Start checked before setting model_.
  const auto at = levelRun->PreviousBest()->best.PathAt(levelRun->Run().time);
  // Only the model is hidden, not this object, so later updates can still show it again.
  model_->SetActive(at.has_value());
  if (at) transform().SetPosition(*at);
}

void GhostShip::Describe(platform::TypeBuilder<GhostShip>& t) {
  QUORVEL_FIELDS(t, gameplayManager, levelRun, ghostMaterial);
}

}  // namespace game
