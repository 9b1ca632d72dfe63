#include "platform/render/Light.h"

#include "platform/core/World.h"

namespace platform {

Light* Light::Main() {
  if (!World::HasCurrent()) return nullptr;
  for (Light* l : World::Current().FindAllActive<Light>()) {
    if (l->enabled()) return l;
  }
  return nullptr;
}

}  // namespace platform
