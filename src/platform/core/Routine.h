// Timed routines as C++20 coroutines. A routine is started by a component, runs at once up to
// its first wait, and is resumed by the World after the frame's per-frame calls:
//
//   Routine Blink() {
//     co_await WaitSeconds(0.5f);      // scaled time: stands still while the time scale is 0
//     co_await WaitRealSeconds(0.5f);  // real time
//     co_await NextFrame();
//   }
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace platform {

struct RoutineWait {
  enum class Kind { None, NextFrame, ScaledSeconds, RealSeconds, Routine };
  Kind kind = Kind::None;
  double remaining = 0;
  uint32_t other = 0;  // routine waited for
  int64_t frame = 0;   // frame in which the wait began; it never ends in that same frame
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Frames are kept for reuse once finished: a routine started again and again (each swing of
    // an animation) allocates nothing once one of its size has been freed.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Names a started routine; empty when the start failed. Awaiting it waits until it has finished.
struct RoutineHandle {
  uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool await_ready() const noexcept { return id == 0; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {RoutineWait::Kind::Routine, 0, id, 0}; }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {RoutineWait::Kind::NextFrame, 0, 0, 0}; }
  void await_resume() const noexcept {}
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {RoutineWait::Kind::ScaledSeconds, seconds, 0, 0};
  }
  void await_resume() const noexcept {}
};

struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {RoutineWait::Kind::RealSeconds, seconds, 0, 0};
  }
  void await_resume() const noexcept {}
};

inline RoutineHandle WaitFor(RoutineHandle r) { return r; }

}  // namespace platform
