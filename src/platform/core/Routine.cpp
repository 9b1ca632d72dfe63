#include "platform/core/Routine.h"

#include <array>
#include <exception>
#include <new>

#include "platform/core/Log.h"

namespace platform {
namespace {

// Freed frames by size, in steps of kFrameStep bytes up to kPooledSizes steps; a freed frame
// holds the next one of its size. Larger frames come from the heap every time.
constexpr std::size_t kFrameStep = 64;
constexpr std::size_t kPooledSizes = 32;
struct FreeFrame {
  FreeFrame* next;
};
thread_local std::array<FreeFrame*, kPooledSizes> gFreeFrames{};

std::size_t SizeClass(std::size_t size) { return (size + kFrameStep - 1) / kFrameStep; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t c = SizeClass(size);
  if (c >= kPooledSizes) return ::operator new(size);
  if (FreeFrame* f = gFreeFrames[c]) {
    gFreeFrames[c] = f->next;
    return f;
  }
  return ::operator new(c* kFrameStep);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t c = SizeClass(size);
  if (c >= kPooledSizes) {
    ::operator delete(frame);
    return;
  }
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = gFreeFrames[c];
  gFreeFrames[c] = f;
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    log::Error(Str("A routine stopped with an error: ", e.what()));
  } catch (...) {
    log::Error("A routine stopped with an unknown error");
  }
}

}  // namespace platform
