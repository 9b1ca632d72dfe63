// Frame time. Scaled delta = min(real delta, maxDelta) x time scale; inside per-step calls the
// delta reads as the fixed step.
#pragma once

#include <cstdint>

namespace platform {

struct Time {
  float deltaTime = 0;          // scaled; the fixed step inside per-step calls
  float unscaledDeltaTime = 0;  // real
  double time = 0;              // scaled time since start
  double unscaledTime = 0;      // real time since start
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maxDeltaTime = 1.0f / 3.0f;
  uint64_t frameCount = 0;
  // Fixed-frame mode: every frame advances exactly this real delta (0: real clock).
  float fixedFrameDelta = 0;
};

}  // namespace platform
