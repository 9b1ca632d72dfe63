#include "classic/CamaraFollow.h"

#include "classic/PlaneMove.h"
#include "platform/core/World.h"

namespace game {

void CamaraFollow::Start() {
  platform::SceneObject* ship = world().Find("Player");
  objplanemove = ship ? ship->GetComponent<PlaneMove>() : nullptr;
}

void CamaraFollow::Update() {
  // Only while the ship itself flies on: a ship blown up at a wall stops, and the camera stays
  // with the wreck instead of flying away from it.
  PlaneMove* plane = objplanemove.Get();
  if (!plane || !plane->IsActiveAndEnabled()) return;
  transform().Translate(platform::kForward * (plane->movespeed * world().DeltaTime()), platform::Space::Self);
}

void CamaraFollow::Describe(platform::TypeBuilder<CamaraFollow>& t) { QUORVEL_FIELDS(t, objplanemove); }

}  // namespace game
