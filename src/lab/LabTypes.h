// Registers the components of the touch lab scene ("TouchLab", opened with --scene) with the
// engine: the lab tries out the touch framework and the presentation utilities by hand.
#pragma once

namespace game {
void RegisterLabTypes();
}
