// Timed routines: C++20 coroutines owned by a component and advanced by the frame loop.
//   Routine CrtBlink() { while (true) { Toggle(); co_await Wait(0.5f); } }
//   StartRoutine("CrtBlink", CrtBlink());
// The first step runs at once inside StartRoutine. A routine ends when it returns, when it is
// stopped (by name or all at once), or when its component is deactivated or destroyed; its
// frame, locals included, is destroyed then. Write routines as member functions, never as
// capturing lambdas: a lambda's captures do not live in the coroutine frame.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/engine/core/Compat.h"

namespace engine {

class World;

enum class WaitKind { None, NextFrame, Scaled, Real, Until, EndOfFrame };

struct RoutineWait {
  WaitKind kind = WaitKind::None;
  double until = 0;
  std::function<bool()> condition;
  std::int64_t suspendFrame = 0;
};

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    World* world = nullptr;
    RoutineWait wait;
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

namespace detail {
void SuspendOn(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> condition);
}

// Waits `seconds` of game time: stands still while the time scale is 0.
struct Wait {
  explicit Wait(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, WaitKind::Scaled, seconds, {}); }
  void await_resume() const noexcept {}
  float seconds;
};

// Waits `seconds` of real time, whatever the time scale.
struct WaitRealtime {
  explicit WaitRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, WaitKind::Real, seconds, {}); }
  void await_resume() const noexcept {}
  float seconds;
};

// Resumes in the next frame's routine pass.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, WaitKind::NextFrame, 0, {}); }
  void await_resume() const noexcept {}
};

// Resumes in the first routine pass, from the next frame on, in which `condition` holds.
struct Until {
  explicit Until(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { detail::SuspendOn(h, WaitKind::Until, 0, std::move(condition)); }
  void await_resume() const noexcept {}
  std::function<bool()> condition;
};

// Resumes at the end of the current frame, after every update and late update.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, WaitKind::EndOfFrame, 0, {}); }
  void await_resume() const noexcept {}
};

}  // namespace engine
