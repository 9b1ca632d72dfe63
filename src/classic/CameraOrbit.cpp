/*
 * While the circle lasts, each frame turns elapsed time into a fraction, the fraction into an
 * angle, and the angle into a place on a ring around the target. When the time is up, the orbit
 * camera glides to the main camera's pose, and the end of the turning glide calls HandOver, which
 * undoes the switches made in Start.
 */
#include "classic/CameraOrbit.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/tween/Glide.h"
#include "play/PlayerMovement.h"

namespace game {

namespace {
constexpr float kRadiansPerDegree = 0.017453292f;
}

void CameraOrbit::Start() {
  if (orbitCamera) orbitCamera->object().SetActive(true);
  if (mainCamera) mainCamera->object().SetActive(false);
  if (playerMovement) playerMovement->SetEnabled(false);
  isOrbiting = true;
}

void CameraOrbit::Update() {
  if (isOrbiting) OrbitStep(world().DeltaTime());
}

void CameraOrbit::OrbitStep(float dt) {
  elapsedTime += dt;
  // A duration of zero or less counts as finished, which also avoids a division by zero. At 1.5 of
  // 3 seconds t is 0.5, so 0 to 360 degrees gives 180.
  const float t = orbitDuration > 0 ? std::clamp(elapsedTime / orbitDuration, 0.0f, 1.0f) : 1.0f;
  const float a = (startAngle + (endAngle - startAngle) * t) * kRadiansPerDegree;
  if (target && orbitCamera) {
    platform::Transform& cam = orbitCamera->transform();
    const platform::Vec3 aim = target->transform().Position();
    const float cy = cam.Position().y;
    // The clamp keeps a long frame from overshooting the wanted height: with damping 70, a frame
    // of 0.02 s would give 1.4 and is held at 1.
    const float k = std::clamp(heightDamping * dt, 0.0f, 1.0f);
    cam.SetPosition(platform::Vec3(aim.x + orbitRadius * std::cos(a), cy + (aim.y + height - cy) * k,
                                   aim.z + orbitRadius * std::sin(a)));
    cam.LookAt(aim);
  }
  if (elapsedTime < orbitDuration) return;
  // Cleared before the glides start, or Update would start new ones every frame.
  isOrbiting = false;
  // With a camera missing there is no glide to wait for, and the ship must still get its movement
  // back.
  if (!orbitCamera || !mainCamera) {
    HandOver();
    return;
  }
  platform::Transform& cam = orbitCamera->transform();
  const platform::Transform& main = mainCamera->transform();
  platform::glide::Move(cam, main.Position(), transitionDuration);
  // Both glides last equally long, so one callback is enough. It holds a handle because this
  // component may be gone by then.
  platform::glide::Rotate(cam, main.EulerAngles(), transitionDuration, [self = platform::Handle<CameraOrbit>(this)] {
    if (CameraOrbit* orbit = self.Get()) orbit->HandOver();
  });
}

void CameraOrbit::HandOver() {
  if (orbitCamera) orbitCamera->object().SetActive(false);
  if (mainCamera) mainCamera->object().SetActive(true);
  if (playerMovement) playerMovement->SetEnabled(true);
}

void CameraOrbit::Describe(platform::TypeBuilder<CameraOrbit>& t) {
  QUORVEL_FIELDS(t, target, mainCamera, orbitCamera, orbitDuration, startAngle, endAngle, orbitRadius, height,
                 heightDamping, transitionDuration, elapsedTime, isOrbiting, playerMovement);
}

}  // namespace game
