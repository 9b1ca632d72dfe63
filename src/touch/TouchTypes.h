// Registers the touch framework's components, and those of the touch lab scene, with the engine.
#pragma once

namespace game {
void RegisterTouchTypes();
}
