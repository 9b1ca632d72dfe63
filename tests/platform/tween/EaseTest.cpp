// The ease curves: exact ends, the mirror between in and out, known values, overshoot.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/tween/Ease.h"

using namespace platform;

namespace {

// Tests the ease curves mainly through properties they share, so most checks run over lists of
// curves. The family table pairs each in curve with its out and in-out forms for the symmetry
// test. Symmetry alone would accept a wrong shape mirrored faithfully, so a table of known values
// pins single points, and a sampled range shows which curves leave 0 to 1.
struct Family {
  const char* name;
  Ease in, out, inOut;
};
const Family kFamilies[] = {
    {"quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {"cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {"quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {"sine", Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {"expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {"back", Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {"elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    {"bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsOutsideProgress) {
  // The loop walks the enum's numbers, so it covers each curve only while Linear stays first,
  // InOutBounce last and the values between them have no gaps.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    SCOPED_TRACE(e);
    const Ease ease = static_cast<Ease>(e);
    // The ends are compared exactly, without a tolerance, so that an eased value lands precisely
    // on its target.
    EXPECT_EQ(EaseValue(ease, 0), 0);
    EXPECT_EQ(EaseValue(ease, 1), 1);
    EXPECT_EQ(EaseValue(ease, -0.5f), 0);
    EXPECT_EQ(EaseValue(ease, 1.5f), 1);
  }
}

TEST(Ease, OutMirrorsInAndInOutIsHalfWayAtTheMiddle) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.name);
    for (float t : {0.1f, 0.25f, 0.5f, 0.8f}) {
      EXPECT_NEAR(EaseValue(f.out, t), 1 - EaseValue(f.in, 1 - t), 1e-5f) << t;
      // The in-out curve is the in curve squeezed into the first half.
      EXPECT_NEAR(EaseValue(f.inOut, t / 2), EaseValue(f.in, t) / 2, 1e-5f) << t;
    }
    EXPECT_NEAR(EaseValue(f.inOut, 0.5f), 0.5f, 1e-6f);
  }
}

TEST(Ease, KnownValues) {
  struct Case {
    Ease ease;
    float t, value;
  };
  // The values follow from the usual formulas: InExpo at 0.5 is 2^-5 = 0.03125 and OutExpo its
  // mirror, 0.96875; OutBounce first touches 1 at 1 / 2.75. Some are rounded to five decimals,
  // hence the tolerance of 1e-4.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},  {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::InSine, 0.5f, 0.29289f},  {Ease::OutSine, 0.5f, 0.70711f},
      {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f}, {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 1 / 2.75f, 1},    {Ease::InBack, 0.5f, -0.08770f}, {Ease::OutElastic, 0.1f, 1.25f},
      {Ease::OutQuart, 0.5f, 0.9375f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.value, 1e-4f) << static_cast<int>(c.ease) << " at " << c.t;
  }
}

TEST(Ease, BackAndElasticOvershootWhileBounceStaysInside) {
  auto range = [](Ease ease) {
    // Starting from the end values 0 and 1 means that only a sample outside them moves a bound. A
    // curve that stays inside therefore returns exactly {0, 1}, which the last loop can compare
    // without a tolerance.
    float lo = 0, hi = 1;
    for (int i = 1; i < 200; ++i) {
      float v = EaseValue(ease, i / 200.0f);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    return std::pair{lo, hi};
  };
  for (Ease ease : {Ease::InBack, Ease::InElastic, Ease::InOutBack, Ease::InOutElastic}) {
    EXPECT_LT(range(ease).first, -0.05f) << static_cast<int>(ease);
  }
  for (Ease ease : {Ease::OutBack, Ease::OutElastic, Ease::InOutBack, Ease::InOutElastic}) {
    EXPECT_GT(range(ease).second, 1.05f) << static_cast<int>(ease);
  }
  for (Ease ease : {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, Ease::InExpo, Ease::OutQuad}) {
    EXPECT_EQ(range(ease), (std::pair{0.0f, 1.0f})) << static_cast<int>(ease);
  }
}

}  // namespace
