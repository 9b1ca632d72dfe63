#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// How far back curves pull back before they go (about 10 % of the way).
constexpr float kBack = 1.70158f;

// Every family is written once as its "in" curve; "out" is the in curve run backwards and
// "in-out" the in curve for the first half and the out curve for the second.
float In(Ease family, float t) {
  switch (family) {
    case Ease::InQuad: return t * t;
    case Ease::InCubic: return t * t * t;
    case Ease::InQuart: return t * t * t * t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::InExpo: return t <= 0 ? 0 : std::exp2(10 * t - 10);
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
    case Ease::InElastic: return t <= 0 ? 0 : -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
    case Ease::InBounce: {
      // The out bounce, mirrored: four arcs, each a parabola touching 1, lower and shorter.
      float u = 1 - t;
      float out;
      if (u < 1 / 2.75f) {
        out = 7.5625f * u * u;
      } else if (u < 2 / 2.75f) {
        u -= 1.5f / 2.75f;
        out = 7.5625f * u * u + 0.75f;
      } else if (u < 2.5f / 2.75f) {
        u -= 2.25f / 2.75f;
        out = 7.5625f * u * u + 0.9375f;
      } else {
        u -= 2.625f / 2.75f;
        out = 7.5625f * u * u + 0.984375f;
      }
      return 1 - out;
    }
    default: return t;
  }
}

enum class Shape { In, Out, InOut };

struct Parts {
  Ease family;
  Shape shape;
};

Parts Split(Ease ease) {
  if (ease == Ease::Linear) return {Ease::Linear, Shape::In};
  int index = static_cast<int>(ease) - static_cast<int>(Ease::InQuad);
  auto family = static_cast<Ease>(static_cast<int>(Ease::InQuad) + index / 3 * 3);
  return {family, static_cast<Shape>(index % 3)};
}

}  // namespace

float EaseValue(Ease ease, float t) {
  if (!(t > 0)) return 0;  // NaN included
  if (t >= 1) return 1;
  auto [family, shape] = Split(ease);
  switch (shape) {
    case Shape::In: return In(family, t);
    case Shape::Out: return 1 - In(family, 1 - t);
    case Shape::InOut: return t < 0.5f ? In(family, 2 * t) / 2 : 1 - In(family, 2 - 2 * t) / 2;
  }
  return t;
}

}  // namespace platform
