// Ease curves: how a tween's progress (0 at its start, 1 at its end) becomes the share of the
// way travelled. Every curve gives exactly 0 at 0 and 1 at 1; back and elastic curves overshoot
// in between (below 0 or above 1), bounce curves stay inside. Progress outside 0..1 is clamped.
#pragma once

namespace platform {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

float EaseValue(Ease ease, float progress);

}  // namespace platform
