// The per-frame driver of timers, samples, delays and per-frame streams.
// Leans on engine::World::AddFrameHook.
#include "platform/rx/FrameTicker.h"

#include <algorithm>
#include <limits>

namespace rx {

FrameTicker::FrameTicker(engine::World& world) : world_(world) {
  hook_ = world_.AddFrameHook(engine::FramePhase::Update, [this] { frames_.Emit(); });
  // Only ever lowers `at`, so an earlier time from another wake source stands; with no subscribers
  // NextWake gives infinity and changes nothing.
  wake_ = world_.AddWakeSource([this](double& at) { at = std::min(at, NextWake()); });
}

Subscription FrameTicker::OnFrame(std::function<void()> fn, std::function<double()> nextWake) {
  const std::int64_t startFrame = GetClock().frameCount;
  auto wake = std::make_shared<std::function<double()>>(std::move(nextWake));
  wakes_.push_back(wake);
  // The body never reads `wake`; capturing it keeps it alive, so its weak entry in wakes_ expires
  // once this handler is destroyed.
  return frames_.Connect([this, startFrame, wake, fn = std::move(fn)] {
    // Subscribed in frame 10, `fn` is skipped if frames_ still emits in frame 10 and first runs in
    // 11.
    if (GetClock().frameCount > startFrame) fn();
  });
}

double FrameTicker::NextWake() {
  const double now = GetClock().realtime;
  double next = std::numeric_limits<double>::infinity();
  // Ended subscriptions must go before the loop, which dereferences what lock() returns.
  std::erase_if(wakes_, [](const auto& w) { return w.expired(); });
  for (const auto& weak : wakes_) {
    const auto wake = weak.lock();
    if (!*wake) return now;
    next = std::min(next, (*wake)());
  }
  return next;
}

double FrameTicker::Now(TimeBase base) const {
  const engine::Clock& c = GetClock();
  return base == TimeBase::Game ? c.time : c.realtime;
}

}  // namespace rx
