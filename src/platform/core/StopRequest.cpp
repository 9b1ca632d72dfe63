#include "platform/core/StopRequest.h"

#include <atomic>

namespace platform {
namespace {
// Lock-free, so a signal handler may set it.
std::atomic<bool> gStop{false};
static_assert(std::atomic<bool>::is_always_lock_free);
}  // namespace

void RequestStop() { gStop.store(true, std::memory_order_relaxed); }
bool StopRequested() { return gStop.load(std::memory_order_relaxed); }
void ClearStopRequest() { gStop.store(false, std::memory_order_relaxed); }

}  // namespace platform
