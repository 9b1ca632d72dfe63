/*
 * Moves the ship by translating transforms each frame: this object goes forward while player
 * slides sideways. The rigid body is used only for the upward velocity of a jump. Steering is
 * multiplied by moveSpeed, so setting that to 0, as GameplayManager does when a level ends, stops
 * sideways motion too. Contacts with a wall layer are handed to GameplayManager, which decides the
 * outcome.
 */
#include "play/PlayerMovement.h"

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "play/GameplayManager.h"
#include "play/ShipReach.h"
#include "state/PlayerSettings.h"
#include "state/SFXManager.h"

namespace game {

using platform::Vec3;

void PlayerMovement::Awake() { jump = ShipReach::Read(world().scenes().AssetRoot()).jumpSpeed; }

void PlayerMovement::Start() {
  // Gravity comes from the same ShipReach data as the jump speed, because the two together fix the
  // arc: a speed of 10 under gravity 20 would peak 2.5 units up.
  const float gravity = ShipReach::Read(world().scenes().AssetRoot()).gravity;
  if (auto* physics = world().GetService<platform::PhysicsWorld>()) physics->SetGravity(Vec3(0, -gravity, 0));
  if (player) body_ = player->GetComponent<platform::RigidBody>();
  const PlayerSettings& settings = PlayerSettings::Of(world());
  tiltCalibrated = settings.TiltCalibrated();
  neutralTiltX = settings.NeutralTiltX();
}

void PlayerMovement::Update() {
  float dt = world().DeltaTime();
  transform().Translate(platform::kForward * (moveSpeed * dt), platform::Space::Self);
  if (!inputHeld) {
    HandleGyroMovement(dt);
    HandleTouchJump();
    HandleKeyboardInput(dt);
  }
  // Runs after the input handlers, so a jump is judged by the ground found at the end of the
  // previous frame.
  CheckGrounded();
  if (!grounded) {
    airTime_ += dt;
  } else {
    // Short gaps land silently: at the default 0.25, 0.1 seconds off the floor plays nothing.
    if (airTime_ >= minAirTime && landSoundClip) {
      if (SFXManager* sfx = SFXManager::Instance(world()).Get()) sfx->PlaySFX(landSoundClip);
    }
    airTime_ = 0;
  }
}

void PlayerMovement::HandleGyroMovement(float dt) {
  if (!player) return;
  float tilt = platform::Input::Of(world()).Acceleration().x;
  // A neutral tilt of 0.2 turns a reading of 0.5 into 0.3.
  if (tiltCalibrated) tilt -= neutralTiltX;
  player->transform().Translate(platform::kRight * (tilt * gyroSensitivity * moveSpeed * dt), platform::Space::Self);
}

void PlayerMovement::HandleTouchJump() {
  const platform::Input& input = platform::Input::Of(world());
  if (input.TouchCount() > 0 && input.GetTouch(0).phase == platform::TouchPhase::Began) Jump();
}

void PlayerMovement::HandleKeyboardInput(float dt) {
  const platform::Input& input = platform::Input::Of(world());
  if (player) {
    float axis = input.GetAxis("Horizontal");
    player->transform().Translate(platform::kRight * (axis * moveSpeed * dt), platform::Space::Self);
  }
  if (input.GetKeyDown(platform::Key::Space)) Jump();
}

void PlayerMovement::CheckGrounded() {
  // Cleared first, so a missing physics service, a missing ship model or a ray that finds nothing
  // all count as airborne.
  grounded = false;
  auto* physics = world().GetService<platform::PhysicsWorld>();
  if (!physics || !childPlayerObject) return;
  platform::RaycastHit hit;
  if (physics->Raycast(childPlayerObject->transform().Position(), Vec3(0, -1, 0), rayLength, floorLayer, &hit)) {
    grounded = hit.collider && hit.collider->object().CompareTag("floor");
  }
}

void PlayerMovement::Jump() {
  if (!grounded) return;
  if (SFXManager* sfx = SFXManager::Instance(world()).Get()) sfx->PlaySFX(jumpSoundClip);
  if (body_) {
    Vec3 v = body_->Velocity();
    // The vertical speed is replaced, not added to, so the jump starts equally fast whether the
    // ship was rising or sinking.
    body_->SetVelocity(Vec3(v.x, jump, v.z));
  }
  // Keeps a touch and the space key in the same frame from jumping twice.
  grounded = false;
}

void PlayerMovement::OnContactBegin(const platform::Contact& contact) {
  if (contact.otherObject && wallLayer.Contains(contact.otherObject->Layer()) && gameplayManager) {
    gameplayManager->HandleLevelFailed();
  }
}

void PlayerMovement::Describe(platform::TypeBuilder<PlayerMovement>& t) {
  QUORVEL_FIELDS(t, player, moveSpeed, gyroSensitivity, rayLength, floorLayer, wallLayer, gameplayManager,
                 jumpSoundClip, childPlayerObject, landSoundClip, minAirTime);
  QUORVEL_OPERATIONS(t, Jump, SetMoveSpeed, SetGyroSensitivity);
}

}  // namespace game
