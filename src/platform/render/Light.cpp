/*
 * Finds the light to render with by scanning the current world; null means no world or no active,
 * enabled light.
 */
#include "platform/render/Light.h"

#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace platform {

Light* Light::Main() {
  if (!World::HasCurrent()) return nullptr;
  for (Light* l : World::Current().FindAllActive<Light>()) {
    if (l->enabled()) return l;
  }
  return nullptr;
}

void Light::Describe(TypeBuilder<Light>& t) { QUORVEL_FIELDS(t, color, intensity); }

}  // namespace platform
