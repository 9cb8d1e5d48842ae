// The per-frame driver of timers, samples, delays and per-frame streams.
// Leans on engine::World::AddFrameHook.
#include "platform/rx/FrameTicker.h"

#include <algorithm>
#include <limits>

namespace rx {

FrameTicker::FrameTicker(engine::World& world)
    : world_(world), frames_(std::make_shared<detail::StreamCore<Unit>>()) {
  hook_ = world_.AddFrameHook(engine::FramePhase::Update, [this] { frames_->Notify(Unit{}); });
  // Per-frame streams and the timers on them count frames: they get every one.
  wake_ = world_.AddWakeSource([this] { return NextWake(); });
}

FrameTicker::~FrameTicker() {
  world_.RemoveWakeSource(wake_);
  world_.RemoveFrameHook(hook_);
  frames_->Close(frames_);
}

Subscription FrameTicker::OnFrame(std::function<void()> fn, std::function<double()> nextWake) {
  const std::int64_t startFrame = GetClock().frameCount;
  auto wake = std::make_shared<std::function<double()>>(std::move(nextWake));
  wakes_.push_back(wake);
  auto* node = frames_->Add([this, startFrame, wake, fn = std::move(fn)](const Unit&) {
    if (GetClock().frameCount > startFrame) fn();
  });
  return detail::StreamCore<Unit>::Attach(frames_, node);
}

double FrameTicker::NextWake() {
  const double now = GetClock().realtime;
  double next = std::numeric_limits<double>::infinity();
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
