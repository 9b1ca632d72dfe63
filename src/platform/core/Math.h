// Vector and rotation helpers shared by the engine and the game. Angles in the engine's
// interface are degrees; the axes are +X right, +Y up, +Z forward.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
  Vec4 ToVec4() const { return {r, g, b, a}; }
};

inline Quat Identity() { return Quat(1, 0, 0, 0); }

// Rotation from Euler angles in degrees: roll about Z first, then pitch about X, then yaw about Y.
Quat FromEuler(Vec3 degrees);
// The inverse of FromEuler; each angle in [0, 360).
Vec3 ToEuler(Quat q);
Quat AngleAxis(float degrees, Vec3 axis);

// AngleAxis for a turn asked for again and again (a steady spin at a fixed frame length): worked
// out again only when the angle or the axis changes, bit for bit.
class SteadyTurn {
 public:
  Quat Of(float degrees, Vec3 axis) {
    if (!known_ || !Same(degrees, degrees_) || !Same(axis.x, axis_.x) || !Same(axis.y, axis_.y) ||
        !Same(axis.z, axis_.z)) {
      turn_ = AngleAxis(degrees, axis);
      degrees_ = degrees;
      axis_ = axis;
      known_ = true;
    }
    return turn_;
  }

 private:
  static bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
  bool known_ = false;
  float degrees_ = 0;
  Vec3 axis_{0, 0, 0};
  Quat turn_ = Identity();
};

inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
inline Quat Slerp(Quat a, Quat b, float t) { return glm::slerp(a, b, Clamp01(t)); }
// The same angle in degrees, moved into (-180, 180]: the shorter way round from 0.
float SignedAngle(float degrees);
// Angle between two rotations in degrees.
float AngleBetween(Quat a, Quat b);

}  // namespace platform
