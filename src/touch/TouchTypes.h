// Registers the touch framework's components with the engine.
#pragma once

namespace game {
void RegisterTouchTypes();
}
