// Shared by the fuzzing targets: the input as text, and a headless World with every type known.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "GameTypes.h"
#include "platform/app/Services.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace fuzzsupport {

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Registered once; a fresh World per input so nothing carries over between runs.
inline void RegisterEverything() {
  static const bool done = [] {
    platform::log::SetStderr(false);
    platform::RegisterPlatformTypes();
    game::RegisterGameTypes();
    return true;
  }();
  (void)done;
}

}  // namespace fuzzsupport
