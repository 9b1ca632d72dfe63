/*
 * Keeps one current set of scene looks in a function-local static and works out the values that
 * need arithmetic: an ambient colour averaged from the sky, and the share of a surface's colour
 * that survives fog. Enabling a SceneLighting copies its settings over the current set, so later
 * edits to the component do not show until it is enabled again.
 */
#include "platform/render/RenderSettings.h"

#include <cmath>
#include "platform/core/Registry.h"

namespace platform {

RenderSettings& RenderSettings::Current() {
  static RenderSettings settings;
  return settings;
}

void RenderSettings::Reset() { Current() = RenderSettings{}; }

void RenderSettings::RefreshEnvironmentLighting() {
  // Directions spread evenly over the sphere (a Fibonacci spiral), weighted towards up and ahead.
  constexpr int kSamples = 256;
  const Vec3 favoured = glm::normalize(Vec3(0, 1, 1));
  Vec3 sum(0);
  float weights = 0;
  for (int i = 0; i < kSamples; ++i) {
    float y = 1 - 2 * (static_cast<float>(i) + 0.5f) / kSamples;
    float r = std::sqrt(std::max(0.0f, 1 - y * y));
    float a = static_cast<float>(i) * 2.39996323f;
    Vec3 d(r * std::cos(a), y, r * std::sin(a));
    // The 0.15 floor keeps directions facing away in the average, with a small say.
    float w = std::max(0.0f, glm::dot(d, favoured)) + 0.15f;
    Color c = sky.Sample(d);
    sum += Vec3(c.r, c.g, c.b) * w;
    weights += w;
  }
  // The sky is dim next to a lit surface; lift it so the shaded sides read as coloured, not black.
  Vec3 a = glm::min(sum / weights * 1.6f, Vec3(1));
  ambientColor = {a.x, a.y, a.z, 1};
}

float RenderSettings::FogFactor(float distance) const {
  if (!fog) return 1;
  if (fogMode == "exp") return Clamp01(std::exp(-fogDensity * distance));
  if (fogMode == "exp2") return Clamp01(std::exp(-(fogDensity * distance) * (fogDensity * distance)));
  float span = fogEnd - fogStart;
  // A range without width, or a reversed one, becomes a hard edge at fogStart instead of a
  // division by zero.
  if (span <= 1e-6f) return distance < fogStart ? 1.0f : 0.0f;
  // With the default range 30..150, a distance of 90 gives (150 - 90) / 120 = 0.5.
  return Clamp01((fogEnd - distance) / span);
}

void SceneLighting::OnEnable() {
  RenderSettings& current = RenderSettings::Current();
  current = static_cast<const RenderSettings&>(*this);
  // Must follow the copy, since it samples the sky of the current set.
  if (ambientFromSky) current.RefreshEnvironmentLighting();
}

void RenderSettings::Describe(TypeBuilder<RenderSettings>& t) {
  QUORVEL_FIELDS(t, ambientColor, ambientIntensity, fog, fogMode, fogColor, fogStart, fogEnd, fogDensity, fogTowardsSky,
                 skyEnabled, sky, bloomIntensity, bloomRadius);
}

void SceneLighting::Describe(TypeBuilder<SceneLighting>& t) {
  t.FieldsOf<RenderSettings>();
  QUORVEL_FIELDS(t, ambientFromSky);
}

}  // namespace platform
