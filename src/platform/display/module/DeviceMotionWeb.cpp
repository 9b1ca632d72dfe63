#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <utility>

#include "platform/display/module/DeviceMotion.h"

namespace platform {
namespace {

constexpr double kStandardGravity = 9.80665;

}  // namespace

DeviceMotion::DeviceMotion() {
  // Browsers on Apple's phones report the opposite sign to everyone else's (and to the sensor
  // SDL reads on a phone): lying on its back, the others read +z, they read -z.
  // (Written without regular expressions or strict equality: the macro respaces its tokens.)
  const bool apple = EM_ASM_INT({
    var agent = navigator.userAgent;
    return agent.indexOf("iPhone") >= 0 || agent.indexOf("iPad") >= 0 || agent.indexOf("iPod") >= 0 ||
           (navigator.platform == "MacIntel" && navigator.maxTouchPoints > 1);
  });
  if (apple) sign_ = 1;
  emscripten_set_devicemotion_callback(this, true, OnMotion);
}

DeviceMotion::~DeviceMotion() { emscripten_set_devicemotion_callback(nullptr, true, nullptr); }

std::optional<Vec3> DeviceMotion::Take() { return std::exchange(latest_, std::nullopt); }

int DeviceMotion::OnMotion(int, const EmscriptenDeviceMotionEvent* event, void* self) {
  auto* motion = static_cast<DeviceMotion*>(self);
  const Vec3 reading(static_cast<float>(event->accelerationIncludingGravityX),
                     static_cast<float>(event->accelerationIncludingGravityY),
                     static_cast<float>(event->accelerationIncludingGravityZ));
  // A device without the sensor sends events with nothing in them (all zero, or not numbers).
  if (!std::isfinite(reading.x) || !std::isfinite(reading.y) || !std::isfinite(reading.z) || reading == Vec3(0, 0, 0))
    return 0;
  motion->latest_ = motion->sign_ * reading / static_cast<float>(kStandardGravity);
  return 0;
}

}  // namespace platform
