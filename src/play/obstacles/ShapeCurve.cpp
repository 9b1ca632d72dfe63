/*
 * Evaluates an easing curve, either the built-in smooth ease when there are no keys or a cubic
 * through the keys, and reads and writes it as JSON. Evaluate relies on the keys being in time
 * order, which Read ensures by sorting; code that fills the keys itself must keep that order.
 */
#include "play/obstacles/ShapeCurve.h"

#include <algorithm>
#include <cmath>

namespace game {

float ShapeCurve::Evaluate(float t) const {
  if (keys.empty()) {
    // At t = 0.25 the smooth ease gives 0.0625 * 2.5 = 0.15625.
    float s = platform::Clamp01(t);
    return s * s * (3 - 2 * s);
  }
  if (!(t > keys.front().time)) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The two returns above leave t strictly between the first and last key times, so `next` is
  // neither the first key nor the end and both neighbours exist.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const CurveKey& k) { return x < k.time; });
  const CurveKey& b = *next;
  const CurveKey& a = *(next - 1);
  float span = b.time - a.time;
  if (span <= 0) return b.value;
  float s = (t - a.time) / span;
  float s2 = s * s, s3 = s2 * s;
  // Cubic Hermite form: the tangents are slopes per unit of time, hence the factor `span`. For
  // Linear at 0.25 the terms are 0 + 0.140625 + 0.15625 - 0.046875 = 0.25.
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent + (-2 * s3 + 3 * s2) * b.value +
         (s3 - s2) * span * b.inTangent;
}

ShapeCurve ShapeCurve::Linear() { return ShapeCurve{{{0, 0, 1, 1}, {1, 1, 1, 1}}}; }

}  // namespace game

namespace platform {
namespace {

float NumberAt(const Json& j, size_t i, LoadContext& ctx) {
  if (!j[i].is_number()) ctx.Fail("expected a curve key of numbers [time, value, inTangent, outTangent]");
  float v = j[i].get<float>();
  if (!std::isfinite(v)) ctx.Fail("a curve key must be finite");
  return v;
}

game::CurveKey ReadKey(const Json& j, LoadContext& ctx) {
  game::CurveKey k;
  if (j.is_array() && (j.size() == 2 || j.size() == 4)) {
    k.time = NumberAt(j, 0, ctx);
    k.value = NumberAt(j, 1, ctx);
    if (j.size() == 4) {
      k.inTangent = NumberAt(j, 2, ctx);
      k.outTangent = NumberAt(j, 3, ctx);
    }
    return k;
  }
  if (j.is_object() && j.contains("time") && j.contains("value")) {
    // The object form is rewritten as a list so that both pass the same number checks; a missing
    // tangent counts as 0, which is flat.
    Json list = Json::array({j["time"], j["value"], j.value("inTangent", Json(0)), j.value("outTangent", Json(0))});
    return ReadKey(list, ctx);
  }
  ctx.Fail("expected a curve key [time, value] or [time, value, inTangent, outTangent]");
}

}  // namespace

void Codec<game::ShapeCurve>::Read(game::ShapeCurve& v, const Json& j, LoadContext& ctx) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (s == "easeInOut") return void(v = game::ShapeCurve{});
    if (s == "linear") return void(v = game::ShapeCurve::Linear());
    ctx.Fail("expected a curve \"easeInOut\", \"linear\" or a list of keys");
  }
  if (!j.is_array() || j.empty()) ctx.Fail("expected a curve \"easeInOut\", \"linear\" or a list of keys");
  game::ShapeCurve curve;
  for (const Json& key : j) curve.keys.push_back(ReadKey(key, ctx));
  // A stable sort keeps keys of equal time in file order, which makes a step: with values 0 and
  // then 1 at time 0.5, the curve nears 0 before 0.5 and is 1 at it.
  std::stable_sort(curve.keys.begin(), curve.keys.end(),
                   [](const game::CurveKey& a, const game::CurveKey& b) { return a.time < b.time; });
  v = std::move(curve);
}

Json Codec<game::ShapeCurve>::Write(const game::ShapeCurve& v, SaveContext&) {
  // Read refuses an empty list, so a curve without keys has to be saved by name. A linear curve is
  // written as its two keys.
  if (v.keys.empty()) return "easeInOut";
  Json out = Json::array();
  for (const game::CurveKey& k : v.keys) out.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
  return out;
}

}  // namespace platform
