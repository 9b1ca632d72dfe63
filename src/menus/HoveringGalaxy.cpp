/*
 * Update computes the size afresh from the clock and the scale that Start recorded, so rounding
 * does not build up in the breathing, while the turn is added on frame by frame.
 */
#include "menus/HoveringGalaxy.h"

#include <cmath>

#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace game {

void HoveringGalaxy::Start() { initialScale = transform().LocalScale(); }

void HoveringGalaxy::Update() {
  transform().Rotate(platform::Vec3(0, 0, 1), rotationSpeed * world().DeltaTime(), platform::Space::Self);
  const float wave = std::sin(static_cast<float>(world().time().time) * scaleFrequency);
  transform().SetLocalScale(initialScale + platform::Vec3(1) * (scaleAmplitude * wave));
}

void HoveringGalaxy::Describe(platform::TypeBuilder<HoveringGalaxy>& t) {
  QUORVEL_FIELDS(t, rotationSpeed, scaleAmplitude, scaleFrequency);
}

}  // namespace game
