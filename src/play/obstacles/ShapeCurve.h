// A curve over [0, 1] for shaping an animation: keys joined by cubic Hermite pieces, held flat
// before the first key and after the last. Without keys it is the smooth ease 3t^2 - 2t^3 (the
// same as keys (0, 0) and (1, 1) with flat tangents).
#pragma once

#include <vector>

#include "platform/core/Registry.h"

namespace game {

struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving it
};

struct ShapeCurve {
  std::vector<CurveKey> keys;  // in time order; empty: the smooth ease

  float Evaluate(float t) const;
  static ShapeCurve Linear();
};

}  // namespace game

namespace platform {
// "easeInOut", "linear", or a list of keys, each [time, value], [time, value, inTangent,
// outTangent] or {"time": .., "value": .., "inTangent": .., "outTangent": ..}.
template <>
struct Codec<game::ShapeCurve> {
  static constexpr const char* kind = "curve";
  static void Read(game::ShapeCurve& v, const Json& j, LoadContext& ctx);
  static Json Write(const game::ShapeCurve& v, SaveContext&);
};
}  // namespace platform
