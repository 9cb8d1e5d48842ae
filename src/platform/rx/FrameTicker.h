// FrameTicker: the world service that drives every time-based stream from the frame loop.
// Leans on engine::World's frame hooks and clock, and on engine::SignalSource.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/engine/core/Signal.h"
#include "platform/engine/scene/World.h"
#include "platform/rx/Subscription.h"
#include "platform/rx/Unit.h"

namespace rx {

// Game time is scaled by the world's time scale and stands still at 0; real time is not.
enum class TimeBase { Game, Real };

// One per world (world.Service<FrameTicker>()). It fires once per frame in FramePhase::Update,
// after component updates and routines, so a timer's handler sees this frame's component
// state and its effects are seen by late updates.
class FrameTicker {
 public:
  explicit FrameTicker(engine::World& world);
  FrameTicker(const FrameTicker&) = delete;
  FrameTicker& operator=(const FrameTicker&) = delete;

  // `fn` runs every frame from the next one on (never in the frame it was added in).
  // `nextWake`, when given, says from when `fn` would do something (the clock's realtime;
  // infinity: not until something else happens), so the host may skip the frames before;
  // without it `fn` needs every frame. Both are kept while subscribed.
  Subscription OnFrame(std::function<void()> fn, std::function<double()> nextWake = {});

  engine::World& GetWorld() const { return world_; }
  const engine::Clock& GetClock() const { return world_.GetClock(); }
  double Now(TimeBase base) const;

 private:
  engine::World& world_;
  // When the earliest subscriber needs a frame.
  double NextWake();

  engine::SignalSource<> frames_{"rx"};
  // One a subscription, alive while its handler is; an empty function needs every frame.
  std::vector<std::weak_ptr<std::function<double()>>> wakes_;
  engine::Connection wake_;
  engine::Connection hook_;  // last, so it is disconnected first
};

namespace detail {

// A due time measured from the moment it was made, in game or real time. It is never due in
// the frame it was made in, so a due time of 0 falls on the next frame.
class Deadline {
 public:
  Deadline(const FrameTicker& ticker, TimeBase base, double seconds)
      : base_(base), due_(ticker.Now(base) + seconds), frame_(ticker.GetClock().frameCount) {}
  bool Due(const FrameTicker& ticker) const {
    // A little slack: clock time is a sum of float frame steps.
    return ticker.GetClock().frameCount > frame_ && ticker.Now(base_) >= due_ - 1e-6;
  }
  // The clock's realtime from which it is due: now once the time has come (it is due next
  // frame), infinity while game time stands still.
  double WakeAt(const FrameTicker& ticker) const {
    const engine::Clock& c = ticker.GetClock();
    const double left = due_ - 1e-6 - ticker.Now(base_);
    if (left <= 0) return c.realtime;
    if (base_ == TimeBase::Real) return c.realtime + left;
    return c.timeScale > 0 ? c.realtime + left / c.timeScale : std::numeric_limits<double>::infinity();
  }
  // Moves the due time on by `period`, past now: a frame-driven interval ticks at most once a
  // frame, so ticks that a long frame swallowed are dropped rather than bunched.
  void Advance(const FrameTicker& ticker, double period) {
    frame_ = ticker.GetClock().frameCount;
    const double now = ticker.Now(base_);
    if (period <= 0) {
      due_ = now;
      return;
    }
    // Stepped one period at a time, as the beat has always been kept; a frame that swallowed
    // more than a few (a huge time scale) jumps straight past now instead of counting them.
    int steps = 0;
    do due_ += period;
    while (due_ <= now + 1e-6 && ++steps < kMaxSteps);
    if (due_ <= now + 1e-6) {
      due_ += std::ceil((now + 1e-6 - due_) / period) * period;
      if (due_ <= now + 1e-6) due_ = now + period;  // a period too small to move due_ at all
    }
  }

 private:
  static constexpr int kMaxSteps = 16;

  TimeBase base_;
  double due_;
  std::int64_t frame_;
};

}  // namespace detail
}  // namespace rx
