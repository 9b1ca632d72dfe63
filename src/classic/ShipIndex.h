// The classic scenes' rule for a stored ship index their row does not have (a scene with fewer
// ships than an older one): the nearest ship of the row, with a warning, rather than none.
#pragma once

#include <algorithm>

#include "platform/core/Log.h"

namespace game {

// `count` must be at least 1. `who` and `from` name the scene's controller and the index's source.
inline int ClampedShipIndex(int index, int count, const char* who, const char* from) {
  const int shown = std::clamp(index, 0, count - 1);
  if (shown != index) {
    platform::log::Warning(
        platform::Str(who, ": ship ", index, " from ", from, " is not in the scene; showing ship ", shown));
  }
  return shown;
}

}  // namespace game
