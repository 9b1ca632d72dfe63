#include "endless/EndlessBackdrop.h"

#include <algorithm>
#include <limits>

namespace game {

namespace {
// How far behind the ship a rock goes before it is moved on: out of the camera's sight.
constexpr float kBehind = 25;
// Room left between the field's last rock and its first one moved on ahead.
constexpr float kSpacing = 10;
}  // namespace

void EndlessBackdrop::Take(platform::Transform& surroundings, float shipZ) {
  taken_ = true;
  float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
  for (platform::Transform* piece : surroundings.Children()) {
    const float z = piece->Position().z;
    if (piece->Object().name.starts_with("Planet")) {
      far_.push_back({piece, z - shipZ});
    } else {
      rocks_.push_back(piece);
      lo = std::min(lo, z);
      hi = std::max(hi, z);
    }
  }
  length_ = rocks_.empty() ? 0 : hi - lo + kSpacing;
}

void EndlessBackdrop::Follow(float shipZ) {
  for (const Far& f : far_) {
    platform::Vec3 p = f.piece->Position();
    p.z = shipZ + f.ahead;
    f.piece->SetPosition(p);
  }
  if (length_ <= 0) return;
  for (platform::Transform* rock : rocks_) {
    platform::Vec3 p = rock->Position();
    if (p.z >= shipZ - kBehind) continue;
    while (p.z < shipZ - kBehind) p.z += length_;
    rock->SetPosition(p);
  }
}

}  // namespace game
