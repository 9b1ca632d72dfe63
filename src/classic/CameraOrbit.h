// An opening camera move: a second camera circles once around a target, then glides to the main
// camera's place and hands over to it; only then is the ship's movement switched on.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/render/Camera.h"

namespace game {

class PlayerMovement;

class CameraOrbit : public platform::Component {
 public:
  platform::Handle<platform::SceneObject> target;
  platform::Handle<platform::Camera> mainCamera;
  platform::Handle<platform::Camera> orbitCamera;
  float orbitDuration = 3;       // seconds of scaled time for the whole circle
  float startAngle = 0;          // degrees
  float endAngle = 360;          // degrees
  float orbitRadius = 10;        // horizontal distance from the target
  float height = 5;              // above the target
  float heightDamping = 70;      // per second
  float transitionDuration = 1;  // seconds of the glide to the main camera
  float elapsedTime = 0;
  bool isOrbiting = false;
  platform::Handle<PlayerMovement> playerMovement;  // may be empty

  void Start() override;
  void Update() override;

  static void Describe(platform::TypeBuilder<CameraOrbit>& t);

 private:
  void OrbitStep(float dt);
  void HandOver();
};

}  // namespace game
