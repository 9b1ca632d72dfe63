// The beginning and end of a level: places the chosen ship in its colour, watches for a fall
// and for the finish, runs the failure sequence and records unlocks when a level is cleared.
#pragma once

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/core/Signal.h"
#include "platform/core/Template.h"
#include "play/ShipColorData.h"

namespace platform {
class Collider;
}

namespace game {

class PlayerMovement;

class GameplayManager : public platform::Component {
 public:
  platform::Handle<platform::SceneObject> planeObject;
  std::vector<platform::TemplateRef> shipTemplates;
  std::vector<ShipColorData> shipsColorData;
  platform::Handle<platform::SceneObject> currentShipModel;
  platform::Handle<platform::SceneObject> levelFailedPopup;
  platform::Handle<platform::SceneObject> levelClearedPopup;
  platform::Handle<platform::SceneObject> galaxyClearedPopup;
  float failYThreshold = -10;
  platform::LayerMask finishLayer;
  platform::Handle<PlayerMovement> playerMovement;
  platform::TemplateRef explosion;
  platform::Handle<platform::AudioSource> auExplosion;
  bool levelHasFailed = false;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  // End the level, each at most once: the ship lost, the finish reached. Each raises its signal.
  void HandleLevelFailed();
  void HandleLevelCleared();
  bool FinishHandled() const { return finishHandled_; }
  bool FailureStarted() const { return failureStarted_; }
  // Raised once each: when the ship reaches the finish, and when the failure sequence begins.
  // What the level itself does about its outcome listens first (see ConnectOutcome).
  platform::Signal<> LevelCleared;
  platform::Signal<> LevelFailed;
  // The level has ended: the failure is under way or an outcome panel is shown.
  bool LevelOver() const;

  static void Describe(platform::TypeBuilder<GameplayManager>& t);
 private:
  void ConnectOutcome();
  void PlaceShip();
  void DetectCollisions();
  bool InTutorial() const;
  void ShowClearedPanel();
  platform::Routine HandleFailureSequence();

  bool finishHandled_ = false;
  bool failureStarted_ = false;
  std::vector<platform::Collider*> finishHits_;  // of the finish-line query, reused every step
};

}  // namespace game
