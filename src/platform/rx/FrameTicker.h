// FrameTicker: the world service that drives every time-based stream from the frame loop.
// Leans on engine::World's frame hooks and clock, and on engine::SignalSource.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>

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
  Subscription OnFrame(std::function<void()> fn);

  engine::World& GetWorld() const { return world_; }
  const engine::Clock& GetClock() const { return world_.GetClock(); }
  double Now(TimeBase base) const;

 private:
  engine::World& world_;
  engine::SignalSource<> frames_{"rx"};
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
