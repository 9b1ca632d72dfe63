#include "play/PlayTypes.h"

#include "platform/core/Registry.h"
#include "play/ChaseCamera.h"
#include "play/GalaxyManager.h"
#include "play/GameplayManager.h"
#include "play/PauseMenu.h"
#include "play/PlayerMovement.h"

namespace game {

void RegisterPlayTypes() {
  auto& r = platform::Registry::Get();
  r.DefineLayer("Default", 0);
  r.DefineLayer("UI", 5);
  r.DefineLayer("Player", kPlayerLayer);
  r.DefineLayer("Floor", kFloorLayer);
  r.DefineLayer("Wall", kWallLayer);
  r.DefineLayer("Finish", kFinishLayer);

  r.AddComponent<PlayerMovement>("PlayerMovement")
      .Field("player", &PlayerMovement::player)
      .Field("jump", &PlayerMovement::jump)
      .Field("moveSpeed", &PlayerMovement::moveSpeed)
      .Field("gyroSensitivity", &PlayerMovement::gyroSensitivity)
      .Field("rayLength", &PlayerMovement::rayLength)
      .Field("floorLayer", &PlayerMovement::floorLayer)
      .Field("wallLayer", &PlayerMovement::wallLayer)
      .Field("gameplayManager", &PlayerMovement::gameplayManager)
      .Field("jumpSoundClip", &PlayerMovement::jumpSoundClip)
      .Field("childPlayerObject", &PlayerMovement::childPlayerObject)
      .Method("Jump", &PlayerMovement::Jump)
      .Method("SetMoveSpeed", &PlayerMovement::SetMoveSpeed)
      .Method("SetGyroSensitivity", &PlayerMovement::SetGyroSensitivity);

  r.AddRecord<ShipColorData>("ShipColorData")
      .Field("colorMaterials", &ShipColorData::colorMaterials)
      .Field("previewColors", &ShipColorData::previewColors);
  r.AddComponent<GameplayManager>("GameplayManager")
      .Field("planeObject", &GameplayManager::planeObject)
      .Field("shipTemplates", &GameplayManager::shipTemplates)
      .Field("shipsColorData", &GameplayManager::shipsColorData)
      .Field("levelFailedPopup", &GameplayManager::levelFailedPopup)
      .Field("levelClearedPopup", &GameplayManager::levelClearedPopup)
      .Field("galaxyClearedPopup", &GameplayManager::galaxyClearedPopup)
      .Field("failYThreshold", &GameplayManager::failYThreshold)
      .Field("finishLayer", &GameplayManager::finishLayer)
      .Field("playerMovement", &GameplayManager::playerMovement)
      .Field("explosion", &GameplayManager::explosion)
      .Field("auExplosion", &GameplayManager::auExplosion)
      .Method("HandleLevelFailed", &GameplayManager::HandleLevelFailed);

  r.AddRecord<Galaxy>("Galaxy")
      .Field("galaxyName", &Galaxy::galaxyName)
      .Field("galaxyEnvironment", &Galaxy::galaxyEnvironment)
      .Field("levels", &Galaxy::levels);
  r.AddComponent<GalaxyManager>("GalaxyManager")
      .Field("galaxies", &GalaxyManager::galaxies)
      .Field("levelDisplayText", &GalaxyManager::levelDisplayText)
      .Method("LoadNextLevel", &GalaxyManager::LoadNextLevel)
      .Method("LoadPreviousLevel", &GalaxyManager::LoadPreviousLevel)
      .Method("RestartLevel", &GalaxyManager::RestartLevel);

  r.AddComponent<PauseMenu>("PauseMenu")
      .Field("pauseMenu", &PauseMenu::pauseMenu)
      .Field("sensitivitySlider", &PauseMenu::sensitivitySlider)
      .Field("buttonClick", &PauseMenu::buttonClick)
      .Method("TogglePauseMenu", &PauseMenu::TogglePauseMenu)
      .Method("UpdateSensitivity", &PauseMenu::UpdateSensitivity)
      .Method("RestartLevel", &PauseMenu::RestartLevel)
      .Method("OnHomeButtonClicked", &PauseMenu::OnHomeButtonClicked)
      .Method("OnLevelSelectionButtonClicked", &PauseMenu::OnLevelSelectionButtonClicked);

  r.AddComponent<ChaseCamera>("ChaseCamera")
      .Field("target", &ChaseCamera::target)
      .Field("offset", &ChaseCamera::offset)
      .Field("lookAhead", &ChaseCamera::lookAhead)
      .Field("followSharpness", &ChaseCamera::followSharpness)
      .Field("sideFollow", &ChaseCamera::sideFollow);
}

}  // namespace game
