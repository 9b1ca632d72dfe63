#include "platform/render/RenderTypes.h"

#include "platform/core/Registry.h"
#include "platform/render/AnimationPlayer.h"
#include "platform/render/Camera.h"
#include "platform/render/DeformableMesh.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"

namespace platform {

void RegisterRenderTypes() {
  Registry& r = Registry::Get();

  r.AddComponent<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("clearColor", &Camera::clearColor)
      .Field("clearToSky", &Camera::clearToSky)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("cullingMask", &Camera::cullingMask);

  r.AddComponent<Light>("Light").Field("color", &Light::color).Field("intensity", &Light::intensity);

  r.AddComponent<MeshRenderer>("MeshRenderer")
      .Field("mesh", &MeshRenderer::mesh)
      .Field("material", &MeshRenderer::material)
      .Field("materials", &MeshRenderer::materials)
      .Field("visible", &MeshRenderer::visible);

  r.AddRecord<BlendShape>("BlendShape")
      .Field("name", &BlendShape::name)
      .Field("deltas", &BlendShape::deltas)
      .Field("scale", &BlendShape::scale)
      .Field("offset", &BlendShape::offset);
  r.AddComponent<DeformableMesh>("DeformableMesh")
      .FieldsOf<MeshRenderer>()
      .Field("blendShapes", &DeformableMesh::blendShapes)
      .Field("weights", &DeformableMesh::weights);

  r.AddComponent<ParticleSystem>("ParticleSystem")
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("lifetime", &ParticleSystem::lifetime)
      .Field("lifetimeRandom", &ParticleSystem::lifetimeRandom)
      .Field("speed", &ParticleSystem::speed)
      .Field("speedRandom", &ParticleSystem::speedRandom)
      .Field("size", &ParticleSystem::size)
      .Field("sizeRandom", &ParticleSystem::sizeRandom)
      .Field("sizeOverLife", &ParticleSystem::sizeOverLife)
      .Field("colorOverLife", &ParticleSystem::colorOverLife)
      .Field("spread", &ParticleSystem::spread)
      .Field("emitRadius", &ParticleSystem::emitRadius)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("drag", &ParticleSystem::drag)
      .Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("worldSpace", &ParticleSystem::worldSpace)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("glow", &ParticleSystem::glow)
      .Method("Play", &ParticleSystem::Play)
      .Method("Stop", &ParticleSystem::Stop)
      .Method("Clear", &ParticleSystem::Clear);

  r.AddRecord<Keyframe>("Keyframe").Field("time", &Keyframe::time).Field("value", &Keyframe::value);
  r.AddRecord<AnimationTrack>("AnimationTrack")
      .Field("target", &AnimationTrack::target)
      .Field("property", &AnimationTrack::property)
      .Field("keys", &AnimationTrack::keys);
  r.AddRecord<AnimationState>("AnimationState")
      .Field("name", &AnimationState::name)
      .Field("length", &AnimationState::length)
      .Field("loop", &AnimationState::loop)
      .Field("speed", &AnimationState::speed)
      .Field("tracks", &AnimationState::tracks);
  r.AddComponent<AnimationPlayer>("AnimationPlayer")
      .Field("states", &AnimationPlayer::states)
      .Field("defaultState", &AnimationPlayer::defaultState)
      .Field("speed", &AnimationPlayer::speed)
      .Method("StopAll", &AnimationPlayer::StopAll);

  r.AddRecord<SkyMaterial>("SkyMaterial")
      .Field("topColor", &SkyMaterial::topColor)
      .Field("horizonColor", &SkyMaterial::horizonColor)
      .Field("bottomColor", &SkyMaterial::bottomColor)
      .Field("nebulaColor", &SkyMaterial::nebulaColor)
      .Field("nebulaColor2", &SkyMaterial::nebulaColor2)
      .Field("starColor", &SkyMaterial::starColor)
      .Field("rotation", &SkyMaterial::rotation)
      .Field("starDensity", &SkyMaterial::starDensity)
      .Field("nebulaStrength", &SkyMaterial::nebulaStrength)
      .Field("exposure", &SkyMaterial::exposure);
  r.AddRecord<RenderSettings>("RenderSettings")
      .Field("ambientColor", &RenderSettings::ambientColor)
      .Field("ambientIntensity", &RenderSettings::ambientIntensity)
      .Field("fog", &RenderSettings::fog)
      .Field("fogMode", &RenderSettings::fogMode)
      .Field("fogColor", &RenderSettings::fogColor)
      .Field("fogStart", &RenderSettings::fogStart)
      .Field("fogEnd", &RenderSettings::fogEnd)
      .Field("fogDensity", &RenderSettings::fogDensity)
      .Field("fogTowardsSky", &RenderSettings::fogTowardsSky)
      .Field("skyEnabled", &RenderSettings::skyEnabled)
      .Field("sky", &RenderSettings::sky)
      .Field("bloomIntensity", &RenderSettings::bloomIntensity)
      .Field("bloomRadius", &RenderSettings::bloomRadius);
  r.AddComponent<SceneLighting>("SceneLighting")
      .FieldsOf<RenderSettings>()
      .Field("ambientFromSky", &SceneLighting::ambientFromSky);
}

}  // namespace platform
