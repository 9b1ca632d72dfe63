/*
 * Each piece steps back along its own forward axis, by the shared speed times the frame time.
 */
#include "classic/FloorMove.h"

#include "platform/core/World.h"

namespace game {

void FloorMove::Start() { movespeed = 0; }

void FloorMove::Update() {
  transform().Translate(-platform::kForward * (movespeed * world().DeltaTime()), platform::Space::Self);
}

void FloorMove::Describe(platform::TypeBuilder<FloorMove>&) {}

}  // namespace game
