// The classic scene set's component types.
#pragma once

namespace game {
void RegisterClassicTypes();
}
