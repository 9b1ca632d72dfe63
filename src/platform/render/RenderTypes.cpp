/*
 * Passes the render module's components to the registration macro in one call, along with plain
 * records such as SkyMaterial, which is not a component itself but a field of RenderSettings.
 */
#include "platform/render/RenderTypes.h"

#include "platform/core/Registry.h"
#include "platform/render/AnimationPlayer.h"
#include "platform/render/Camera.h"
#include "platform/render/DeformableMesh.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SmoothFollow.h"

namespace platform {

void RegisterRenderTypes() {
  QUORVEL_REGISTER(Camera, Light, MeshRenderer, BlendShape, DeformableMesh, ParticleSystem, Keyframe, AnimationTrack,
                   AnimationState, AnimationPlayer, SkyMaterial, RenderSettings, SceneLighting, SmoothFollow);
}

}  // namespace platform
