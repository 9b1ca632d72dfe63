/*
 * Works out the sky's colour for a direction on the CPU and gives access to its properties by
 * name. Setters and getters share one lookup: a known name resolves to the struct's own field, any
 * other goes to a map. A value set by a known name is therefore what Sample reads, while the maps
 * have no effect on the colour.
 */
#include "platform/render/SkyMaterial.h"

#include <cmath>
#include "platform/core/Registry.h"

namespace platform {
namespace {

// The same hash and noise as the sky shader, so the ambient colour matches what is drawn.
float Fract(float x) { return x - std::floor(x); }
// Gives the same value in 0..1 for the same lattice point each time, so the noise needs no stored
// table.
float Hash(Vec3 p) {
  p = Vec3(Fract(p.x * 0.3183099f + 0.1f), Fract(p.y * 0.3183099f + 0.1f), Fract(p.z * 0.3183099f + 0.1f)) * 17.0f;
  return Fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
// Hashes the eight corners of the unit cell around the point and blends them along x, then y, then
// z. The curve in u is flat at both ends, so neighbouring cells meet without a crease.
float Noise(Vec3 x) {
  Vec3 i(std::floor(x.x), std::floor(x.y), std::floor(x.z));
  Vec3 f = x - i;
  Vec3 u = f * f * (3.0f - 2.0f * f);
  auto h = [&](float a, float b, float c) { return Hash(i + Vec3(a, b, c)); };
  float x00 = LerpUnclamped(h(0, 0, 0), h(1, 0, 0), u.x), x10 = LerpUnclamped(h(0, 1, 0), h(1, 1, 0), u.x);
  float x01 = LerpUnclamped(h(0, 0, 1), h(1, 0, 1), u.x), x11 = LerpUnclamped(h(0, 1, 1), h(1, 1, 1), u.x);
  return LerpUnclamped(LerpUnclamped(x00, x10, u.y), LerpUnclamped(x01, x11, u.y), u.z);
}
// The weights add up to 0.875; dividing by that brings the sum back to 0..1.
float Fbm(Vec3 p) { return (0.5f * Noise(p) + 0.25f * Noise(p * 2.03f) + 0.125f * Noise(p * 4.01f)) / 0.875f; }
float Smooth(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
Vec3 V(Color c) { return {c.r, c.g, c.b}; }

}  // namespace

float* SkyMaterial::NamedFloat(const std::string& name) {
  if (name == "_Rotation") return &rotation;
  if (name == "_StarDensity") return &starDensity;
  if (name == "_NebulaStrength") return &nebulaStrength;
  if (name == "_Exposure") return &exposure;
  return nullptr;
}

Color* SkyMaterial::NamedColor(const std::string& name) {
  if (name == "_TopColor") return &topColor;
  if (name == "_HorizonColor") return &horizonColor;
  if (name == "_BottomColor") return &bottomColor;
  if (name == "_NebulaColor") return &nebulaColor;
  if (name == "_NebulaColor2") return &nebulaColor2;
  if (name == "_StarColor") return &starColor;
  return nullptr;
}

void SkyMaterial::SetFloat(const std::string& name, float v) {
  if (float* field = NamedFloat(name))
    *field = v;
  else
    otherFloats_[name] = v;
}

float SkyMaterial::GetFloat(const std::string& name) const {
  // The cast only lets the getter share the lookup; the field is read, not written.
  if (const float* field = const_cast<SkyMaterial*>(this)->NamedFloat(name)) return *field;
  auto it = otherFloats_.find(name);
  return it == otherFloats_.end() ? 0.0f : it->second;
}

void SkyMaterial::SetColor(const std::string& name, Color v) {
  if (Color* field = NamedColor(name))
    *field = v;
  else
    otherColors_[name] = v;
}

Color SkyMaterial::GetColor(const std::string& name) const {
  if (const Color* field = const_cast<SkyMaterial*>(this)->NamedColor(name)) return *field;
  auto it = otherColors_.find(name);
  return it == otherColors_.end() ? Color{0, 0, 0, 0} : it->second;
}

Color SkyMaterial::Sample(Vec3 dir) const {
  float len = glm::length(dir);
  // A direction too short to normalize counts as straight up.
  dir = len > 1e-9f ? dir / len : kUp;
  // The sky turns with _Rotation: look up the unturned sky in the direction turned back.
  float a = glm::radians(rotation), c = std::cos(a), s = std::sin(a);
  // Only x and z turn, so the gradient can use dir.y directly and only the nebula noise needs d.
  Vec3 d(c * dir.x - s * dir.z, dir.y, s * dir.x + c * dir.z);
  Vec3 col = dir.y >= 0 ? glm::mix(V(horizonColor), V(topColor), Smooth(0.0f, 0.8f, dir.y))
                        : glm::mix(V(horizonColor), V(bottomColor), Smooth(0.0f, 0.6f, -dir.y));
  float n = Fbm(d * 2.5f + Vec3(3.1f, 1.7f, 4.3f));
  float band = Smooth(0.36f, 0.78f, n);
  float tint = Smooth(0.3f, 0.7f, Fbm(d * 1.7f + Vec3(9.2f, 0.4f, 2.8f)));
  // At n = 0.57 band is 0.5, so the factor is 0.25 * 1.25 = 0.3125, or 0.25 at the default
  // strength of 0.8.
  col += glm::mix(V(nebulaColor), V(nebulaColor2), tint) * (band * band * (1.5f - 0.5f * band) * nebulaStrength);
  col *= exposure;
  return {col.x, col.y, col.z, 1};
}

void SkyMaterial::Describe(TypeBuilder<SkyMaterial>& t) {
  QUORVEL_FIELDS(t, topColor, horizonColor, bottomColor, nebulaColor, nebulaColor2, starColor, rotation, starDensity,
                 nebulaStrength, exposure);
}

}  // namespace platform
