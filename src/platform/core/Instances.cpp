/*
 * Looks the table up among the world's services before adding one.
 */
#include "platform/core/Instances.h"

#include "platform/core/World.h"

namespace platform {

Instances& Instances::Of(World& world) {
  if (auto* table = world.GetService<Instances>()) return *table;
  // The world takes ownership; callers borrow.
  return *world.AddService(std::make_unique<Instances>());
}

}  // namespace platform
