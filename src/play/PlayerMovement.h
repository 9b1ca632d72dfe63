// Flies the ship: forward on its own, sideways by tilt or the horizontal axis, and a jump by
// touch or space while the ground probe finds floor under the ship model.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/physics/RigidBody.h"

namespace game {

class GameplayManager;

class PlayerMovement : public platform::Component {
 public:
  platform::Handle<platform::SceneObject> player;
  float jump = 0;  // the upward speed of a jump, from the ship's reach when the movement starts
  float moveSpeed = 0;
  float gyroSensitivity = 1;
  float rayLength = 1.1f;
  platform::LayerMask floorLayer;
  platform::LayerMask wallLayer;
  platform::Handle<GameplayManager> gameplayManager;
  platform::ClipRef jumpSoundClip;
  // Played when the ship touches floor again after at least minAirTime seconds off it.
  platform::ClipRef landSoundClip;
  float minAirTime = 0.25f;
  platform::Handle<platform::SceneObject> childPlayerObject;
  bool grounded = false;
  // The player's tilt calibration, read when the movement starts: with it on, sideways tilt
  // counts from neutralTiltX instead of from level. Off, steering reads the tilt as it is.
  bool tiltCalibrated = false;
  float neutralTiltX = 0;
  // While set (the count-down after a pause), steering, touches and keys do nothing.
  bool inputHeld = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnContactBegin(const platform::Contact& contact) override;

  void Jump();
  void SetMoveSpeed(float speed) { moveSpeed = speed; }
  void SetGyroSensitivity(float sensitivity) { gyroSensitivity = sensitivity; }

  static void Describe(platform::TypeBuilder<PlayerMovement>& t);
 private:
  void HandleGyroMovement(float dt);
  void HandleTouchJump();
  void HandleKeyboardInput(float dt);
  void CheckGrounded();

  platform::Handle<platform::RigidBody> body_;
  float airTime_ = 0;  // scaled seconds since the ground probe last found floor
};

}  // namespace game
