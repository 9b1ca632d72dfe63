/*
 * Start copies the chosen galaxy and level from LevelSelection's statics and fixes the speed from
 * them; Update then flies the ship and watches its height, while the trigger reports the finish to
 * GamePlay.
 */
#include "classic/PlaneMove.h"

#include "classic/GamePlay.h"
#include "classic/LevelSelection.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace game {

void PlaneMove::Start() {
  platform::SceneObject* script = world().Find("scriptObject");
  objGameplay = script ? script->GetComponent<GamePlay>() : nullptr;
  galaxynumber = LevelSelection::selectGalaxy;
  levelnumber = LevelSelection::selectlevel;
  movespeed = setSpeed();
  dead = false;
}

// Levels count from 0, and only the first two galaxies speed up halfway: in galaxy 1, level 4
// flies at 4 and level 5 at 4.5.
float PlaneMove::setSpeed() const {
  const bool early = levelnumber < 5;
  switch (galaxynumber) {
    case 0: return early ? 3.0f : 3.5f;
    case 1: return early ? 4.0f : 4.5f;
    case 2: return 5.0f;
    case 3: return 5.5f;
    case 4: return 6.0f;
    default: return 0.0f;
  }
}

void PlaneMove::Update() {
  transform().Translate(platform::kForward * (movespeed * world().DeltaTime()), platform::Space::Self);
  // The ship stays below the limit afterwards, so dead keeps later frames from reporting again.
  if (transform().Position().y < kFailHeight && !dead) {
    world().SetTimeScale(0);
    if (objGameplay) objGameplay->levelFailAfterDelay();
    dead = true;
  }
}

void PlaneMove::OnTriggerEnter(platform::Collider& other) {
  if (other.object().CompareTag("finish") && objGameplay) objGameplay->levelClear();
}

void PlaneMove::Describe(platform::TypeBuilder<PlaneMove>& t) {
  QUORVEL_FIELDS(t, movespeed, objGameplay, galaxynumber, levelnumber, dead);
}

}  // namespace game
