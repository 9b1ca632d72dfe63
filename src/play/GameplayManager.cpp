#include "play/GameplayManager.h"

#include <algorithm>
#include "platform/core/Registry.h"

#include "monetisation/Analytics.h"
#include "monetisation/CommonFunctions.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "play/PlayerMovement.h"
#include "state/LevelUnlockManager.h"
#include "state/MusicManager.h"
#include "state/PlaySession.h"
#include "state/SceneNames.h"

namespace game {

using platform::Str;

namespace {
MusicManager* SceneMusicPlayer(platform::World& world) { return world.FindFirstActive<MusicManager>(); }
void Show(platform::Handle<platform::SceneObject>& panel) {
  if (panel) panel->SetActive(true);
}
}  // namespace

void GameplayManager::Start() {
  if (MusicManager* music = SceneMusicPlayer(world())) music->EnsureMusicPlaying();
  levelHasFailed = false;
  PlaceShip();
}

void GameplayManager::PlaceShip() {
  const PlaySession session = PlaySession::Read(world());
  int s = session.ship;
  int c = session.colour;
  if (shipTemplates.empty()) {
    platform::log::Warning("GameplayManager: no ship templates are assigned; the level runs without a ship model");
    return;
  }
  s = std::clamp(s, 0, static_cast<int>(shipTemplates.size()) - 1);
  if (planeObject && shipTemplates[static_cast<size_t>(s)]) {
    platform::SceneObject* ship =
        world().Instantiate(*shipTemplates[static_cast<size_t>(s)], &planeObject->transform());
    currentShipModel = ship;
    if (auto* movement = planeObject->GetComponent<PlayerMovement>()) movement->childPlayerObject = ship;
    ship->transform().SetLocalPosition(platform::Vec3(0, 0.5f, 0));
    ship->transform().SetLocalRotation(platform::Identity());
    if (!shipsColorData.empty() && static_cast<size_t>(s) < shipsColorData.size() &&
        !shipsColorData[static_cast<size_t>(s)].colorMaterials.empty()) {
      auto& materials = shipsColorData[static_cast<size_t>(s)].colorMaterials;
      c = std::clamp(c, 0, static_cast<int>(materials.size()) - 1);
      for (auto* renderer : ship->GetComponentsInChildren<platform::MeshRenderer>()) {
        renderer->SetMaterial(materials[static_cast<size_t>(c)]);
      }
    } else {
      platform::log::Warning("No ShipColorData assigned or invalid length. Unable to apply color variant.");
    }
  }
  for (auto* panel : {&levelFailedPopup, &levelClearedPopup, &galaxyClearedPopup}) {
    if (*panel) (*panel)->SetActive(false);
  }
  world().SetTimeScale(1);
}

void GameplayManager::FixedUpdate() {
  if (!levelHasFailed && planeObject && planeObject->transform().Position().y < failYThreshold &&
      world().TimeScale() != 0) {
    levelHasFailed = true;
    HandleLevelFailed();
  }
  DetectCollisions();
}

void GameplayManager::DetectCollisions() {
  if (finishHandled_ || !planeObject) return;
  auto* physics = world().GetService<platform::PhysicsWorld>();
  if (!physics) return;
  physics->OverlapSphere(planeObject->transform().Position(), 0.4f, finishLayer, finishHits_);
  if (finishHits_.empty()) return;
  for (platform::Collider* collider : finishHits_) {
    for (auto* particles : collider->object().GetComponentsInChildren<platform::ParticleSystem>(true)) {
      particles->object().SetActive(true);
      particles->Play();
    }
  }
  finishHandled_ = true;
  HandleLevelCleared();
  LevelCleared.Emit();
}

std::string GameplayManager::ProgressionName() const {
  const PlaySession session = PlaySession::Read(world());
  return Analytics::LevelName(session.galaxy, session.level);
}

bool GameplayManager::LevelOver() const {
  if (failureStarted_ || finishHandled_) return true;
  for (const auto* panel : {&levelFailedPopup, &levelClearedPopup, &galaxyClearedPopup}) {
    if (*panel && (*panel)->ActiveSelf()) return true;
  }
  return false;
}

void GameplayManager::HandleLevelFailed() {
  // A ship wedged against two walls begins two contacts in one step: the level still fails once,
  // with one explosion, one interstitial break and one fail event.
  if (failureStarted_) return;
  failureStarted_ = true;
  platform::log::Info("Level Failed!");
  StartRoutine(HandleFailureSequence());
  LevelFailed.Emit();
}

void GameplayManager::HandleLevelCleared() {
  platform::log::Info("Level Cleared!");
  if (playerMovement) playerMovement->moveSpeed = 0;
  const PlaySession session = PlaySession::Read(world());
  int g = session.galaxy;
  int l = session.level;
  Analytics::Progression(world(), platform::ProgressionStatus::Complete, ProgressionName());
  if (world().scenes().ActiveSceneName() == scenes::kTutorial) {
    Show(levelClearedPopup);
    return;
  }
  if (l >= 9) {
    platform::log::Info(Str("Galaxy ", g, " fully cleared!"));
    Show(galaxyClearedPopup);
  } else {
    if (!LevelUnlockManager::IsLevelUnlocked(world(), g, l + 1)) {
      LevelUnlockManager::SetLevelUnlocked(world(), g, l + 1, true);
      platform::log::Info(Str("Unlocked next level: Galaxy ", g, ", Level ", l + 1));
    }
    if (g < 2 && l == 8 && !LevelUnlockManager::IsLevelUnlocked(world(), g + 1, 0)) {
      LevelUnlockManager::SetLevelUnlocked(world(), g + 1, 0, true);
      platform::log::Info(Str("Unlocked first level of next galaxy: Galaxy ", g + 1, ", Level 0"));
    }
    Show(levelClearedPopup);
  }
  if (MusicManager* music = SceneMusicPlayer(world())) music->StopBgMusic();
}

platform::Routine GameplayManager::HandleFailureSequence() {
  if (auExplosion) auExplosion->Play();
  if (planeObject) {
    if (explosion) {
      world().Instantiate(*explosion, planeObject->transform().Position(), platform::Identity());
    }
    if (auto* movement = planeObject->GetComponent<PlayerMovement>()) movement->moveSpeed = 0;
    planeObject->SetActive(false);
  }
  co_await platform::WaitRealSeconds{0.5f};
  world().SetTimeScale(0);
  if (!levelFailedPopup) co_return;
  CommonFunctions::showTurnAds(world());
  Analytics::Progression(world(), platform::ProgressionStatus::Fail, ProgressionName());
  levelFailedPopup->SetActive(true);
}

void GameplayManager::Describe(platform::TypeBuilder<GameplayManager>& t) {
  QUORVEL_FIELDS(t, planeObject, shipTemplates, shipsColorData, levelFailedPopup, levelClearedPopup, galaxyClearedPopup,
                 failYThreshold, finishLayer, playerMovement, explosion, auExplosion);
  QUORVEL_OPERATIONS(t, HandleLevelFailed);
}

}  // namespace game
