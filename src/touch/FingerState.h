// The life of one finger in its touch slot.
#pragma once

#include <cstdint>

namespace game {

enum class FingerState : int32_t {
  Disabled = -1,  // kept for clients; the framework never sets it
  Idle = 0,       // a slot that has never been used
  FingerDown = 1,
  Ended = 2,       // released; kept until the slot is reused
  FingerMove = 3,  // moved at least once
};

}  // namespace game
