// The phone's accelerometer in the browser, read from the page's `devicemotion` events (SDL's
// sensors are not there in the browser). Readings come in the game's own terms, as the desktop
// build's reading of SDL's accelerometer gives them: the pull in g, x > 0 with the right edge
// tilted down.
#pragma once

#include <optional>

#include "platform/core/Math.h"

namespace platform {

class DeviceMotion {
 public:
  DeviceMotion();
  ~DeviceMotion();
  DeviceMotion(const DeviceMotion&) = delete;
  DeviceMotion& operator=(const DeviceMotion&) = delete;

  // The newest reading since the last call, if one came.
  std::optional<Vec3> Take();

 private:
  static int OnMotion(int type, const struct EmscriptenDeviceMotionEvent* event, void* self);

  std::optional<Vec3> latest_;
  float sign_ = -1;  // from the push the browser reports to the pull the game reads
};

}  // namespace platform
