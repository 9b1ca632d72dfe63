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

namespace {
MusicManager* SceneMusicPlayer(platform::World& world) { return world.FindFirstActive<MusicManager>(); }
void Show(platform::Handle<platform::SceneObject>& panel) {
  if (panel) panel->SetActive(true);
}
}  // namespace

void GameplayManager::Awake() { ConnectOutcome(); }

// The level's own answers to its outcome. They are connected as the manager wakes, before anyone
// else can listen (the run record, the crash feedback, the endless track connect as they start),
// and a signal calls its listeners in the order they were connected, so this list is the order of
// the effects, which the log, the analytics events, the preference writes and the replays rely on:
//   cleared: the analytics "complete" event; the unlocks (none in the tutorial); the cleared panel;
//            the music stops (in the tutorial it plays on).
//   failed:  the crash, then after half a second of real time the pause, the ad break, the
//            analytics "fail" event and the failed panel.
void GameplayManager::ConnectOutcome() {
  LevelCleared.Connect([this] { Analytics::SelectedLevel(world(), platform::ProgressionStatus::Complete); });
  LevelCleared.Connect([this] {
    if (InTutorial()) return;
    const PlaySession session = PlaySession::Read(world());
    LevelUnlockManager::UnlockAfterClearing(world(), session.galaxy, session.level);
  });
  LevelCleared.Connect([this] { ShowClearedPanel(); });
  LevelCleared.Connect([this] {
    if (InTutorial()) return;
    if (MusicManager* music = SceneMusicPlayer(world())) music->StopBgMusic();
  });
  LevelFailed.Connect([this] { StartRoutine(HandleFailureSequence()); });
}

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
  // The comparison is strict: with a threshold of -10, a height of -10 still flies on and -10.01
  // fails. levelHasFailed keeps later steps from reporting the same fall.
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
  HandleLevelCleared();
}

bool GameplayManager::InTutorial() const { return world().scenes().ActiveSceneName() == scenes::kTutorial; }

bool GameplayManager::LevelOver() const {
  // The flags are needed besides the panels: after a crash, half a second passes before the
  // failure panel appears.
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
  LevelFailed.Emit();
}

void GameplayManager::HandleLevelCleared() {
  if (finishHandled_) return;
  finishHandled_ = true;
  platform::log::Info("Level Cleared!");
  if (playerMovement) playerMovement->moveSpeed = 0;
  LevelCleared.Emit();
}

void GameplayManager::ShowClearedPanel() {
  if (InTutorial()) {
    Show(levelClearedPopup);
  } else if (PlaySession::Read(world()).level >= 9) {
    Show(galaxyClearedPopup);
  } else {
    Show(levelClearedPopup);
  }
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
  Analytics::SelectedLevel(world(), platform::ProgressionStatus::Fail);
  levelFailedPopup->SetActive(true);
}

// currentShipModel and levelHasFailed are not described, as Start and the level itself set them.
void GameplayManager::Describe(platform::TypeBuilder<GameplayManager>& t) {
  QUORVEL_FIELDS(t, planeObject, shipTemplates, shipsColorData, levelFailedPopup, levelClearedPopup, galaxyClearedPopup,
                 failYThreshold, finishLayer, playerMovement, explosion, auExplosion);
  QUORVEL_OPERATIONS(t, HandleLevelFailed);
}

}  // namespace game
