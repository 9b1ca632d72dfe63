// Registers the presentation utilities (fade, animation registry, sound player) with the engine.
#pragma once

namespace game {
void RegisterPresentationTypes();
}
