// The controller of the classic play scene: shows the chosen ship, level and background, steers
// the ship by tilt or keys and makes it jump by touch, mouse or space while it is grounded, and
// runs the pause panel and the level-cleared, galaxy-cleared and level-failed panels, which slide
// in while the game stands still.
#pragma once

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/render/Material.h"
#include "platform/ui/Slider.h"

namespace game {

class GamePlay : public platform::Component {
 public:
  std::vector<platform::Handle<platform::SceneObject>> Ships;
  // One root per galaxy, each holding "level0" to "level9".
  std::vector<platform::Handle<platform::SceneObject>> galaxy;
  platform::Handle<platform::SceneObject> player;
  float jump = 8;
  float moveSpeed = 5;
  platform::Handle<platform::Slider> sensitivitySlider;
  // Whether the ship stands on floor; jumps need it.
  static inline bool grounded = false;
  // The floor colours; each level's floors all wear the one its galaxy and level pick.
  std::vector<platform::MaterialRef> clrmaterial;
  std::vector<platform::Handle<platform::SceneObject>> bg;
  platform::Handle<platform::SceneObject> popPlaytime;
  platform::Handle<platform::SceneObject> popPause;
  platform::Handle<platform::SceneObject> popLc;
  platform::Handle<platform::SceneObject> popLf;
  platform::Handle<platform::SceneObject> popGc;
  platform::Handle<platform::SceneObject> popLoading;
  platform::Handle<platform::AudioSource> auLevelComp;
  platform::Handle<platform::AudioSource> auClick;
  platform::Handle<platform::AudioSource> auJump;
  platform::Handle<platform::AudioSource> aulevelfailed;

  static constexpr float kGravity = -20;
  static constexpr float kTiltDeadZone = 0.1f;
  static constexpr float kSlideSeconds = 0.8f;
  static constexpr float kFailDelaySeconds = 0.5f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnContactBegin(const platform::Contact& contact) override;
  void OnContactEnd(const platform::Contact& contact) override;

  void Jump();
  void SetColor();
  void UpdateSensitivity(float newSensitivity);

  void ButtonClick_Pause();
  void ButtonClick_PauseResume();
  void ButtonClick_Home();
  void ButtonClick_Levels();
  void ButtonClick_Restart();
  void ButtonClick_NextLevel();
  void PlayButtonClickSound();

  void levelClear();
  void levelFailAfterDelay();
  // The level-failed sequence half a second of scaled time later.
  void levelFail();

  static void Describe(platform::TypeBuilder<GamePlay>& t);

 private:
  void HandleGyroMovement(float dt);
  void HandleTouchJump();
  void HandleKeyboardInput(float dt);
  void Steer(float amount, float dt);
  void SlideIn(platform::Handle<platform::SceneObject>& panel);
  // The floor pieces the ship touches now: it stays grounded until it has left all of them.
  int floorContacts_ = 0;
};

}  // namespace game
