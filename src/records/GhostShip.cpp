/*
 * Builds the ghost once in Start from the stored best run, then moves it in LateUpdate to the
 * point its path gives for this run's time. Start leaves model_ empty when the setting is off, a
 * handle is missing, or there is no best run with a path; LateUpdate then returns at once. The
 * best is loaded by LevelRun::Start, so that call has to come first or no ghost is made.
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
  if (!best || best->best.path.empty()) return;
  model_ = MakeModel(world(), gameplayManager->shipTemplates, best->best.ship, ghostMaterial, &transform());
  if (!model_) return;
  platform::log::Info(platform::Str("Ghost of the best run flies along: ", best->best.time, " s"));
  // Puts the ghost on its path at once, so it does not wait at its initial place for the first
  // late update.
  LateUpdate();
}

platform::SceneObject* GhostShip::MakeModel(platform::World& world, const std::vector<platform::TemplateRef>& templates,
                                            int ship, const platform::MaterialRef& material,
                                            platform::Transform* parent) {
  if (templates.empty()) return nullptr;
  // A recorded ship may not match today's list: with 3 templates, ship 7 becomes 2 and -1 becomes
  // 0. The empty check above must stay, since clamping needs an upper bound that is not below the
  // lower one.
  const auto index = static_cast<size_t>(std::clamp(ship, 0, static_cast<int>(templates.size()) - 1));
  if (!templates[index]) return nullptr;
  platform::SceneObject* copy = world.Instantiate(*templates[index], parent);
  copy->transform().SetLocalPosition(platform::Vec3(0, 0.5f, 0));
  copy->transform().SetLocalRotation(platform::Identity());
  // A model that brought a collider or a body of its own would push the player: they go.
  for (auto* body : copy->GetComponentsInChildren<platform::RigidBody>(true)) world.Destroy(body);
  for (auto* collider : copy->GetComponentsInChildren<platform::Collider>(true)) world.Destroy(collider);
  if (material) {
    for (auto* renderer : copy->GetComponentsInChildren<platform::MeshRenderer>(true)) renderer->SetMaterial(material);
  }
  return copy;
}

void GhostShip::LateUpdate() {
  if (!model_ || !levelRun) return;
  // The best can be read unchecked: model_ is set only after Start found one, and LevelRun does
  // not change it later.
  const auto at = levelRun->PreviousBest()->best.PathAt(levelRun->Run().time);
  model_->SetActive(at.has_value());
  if (at) transform().SetPosition(*at);
}

void GhostShip::Describe(platform::TypeBuilder<GhostShip>& t) {
  QUORVEL_FIELDS(t, gameplayManager, levelRun, ghostMaterial);
}

}  // namespace game
