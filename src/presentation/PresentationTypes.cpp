/*
 * Names the engine-facing component types in one place, so a caller needs only this one function.
 */
#include "presentation/PresentationTypes.h"

#include "platform/core/Registry.h"
#include "presentation/AnimationContainer.h"
#include "presentation/FadeEffects.h"
#include "presentation/MicroSoundSystem.h"

namespace game {

void RegisterPresentationTypes() { QUORVEL_REGISTER(FadeEffects, AnimationContainer, MicroSoundSystem); }

}  // namespace game
