/*
 * Describes the floor list to the registry; the component has no behaviour of its own.
 */
#include "classic/FloorBase.h"

namespace game {

void FloorBase::Describe(platform::TypeBuilder<FloorBase>& t) { QUORVEL_FIELDS(t, floors); }

}  // namespace game
