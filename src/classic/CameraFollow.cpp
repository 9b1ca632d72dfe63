#include "classic/CameraFollow.h"

#include "classic/PlaneMove.h"
#include "platform/core/World.h"

namespace game {

void CameraFollow::Start() {
  platform::SceneObject* ship = world().Find("Player");
  objplanemove = ship ? ship->GetComponent<PlaneMove>() : nullptr;
}

void CameraFollow::Update() {
  // Only while the ship itself flies on: a ship blown up at a wall stops, and the camera stays
  // with the wreck instead of flying away from it.
  PlaneMove* plane = objplanemove.Get();
  if (!plane || !plane->IsActiveAndEnabled()) return;
  transform().Translate(platform::kForward * (plane->movespeed * world().DeltaTime()), platform::Space::Self);
}

void CameraFollow::Describe(platform::TypeBuilder<CameraFollow>& t) { QUORVEL_FIELDS(t, objplanemove); }

}  // namespace game
