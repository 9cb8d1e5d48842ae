// The per-frame driver of timers, samples, delays and per-frame streams.
// Leans on engine::World::AddFrameHook.
#include "platform/rx/FrameTicker.h"

namespace rx {

FrameTicker::FrameTicker(engine::World& world) : world_(world) {
  hook_ = world_.AddFrameHook(engine::FramePhase::Update, [this] { frames_.Emit(); });
}

Subscription FrameTicker::OnFrame(std::function<void()> fn) {
  const std::int64_t startFrame = GetClock().frameCount;
  return frames_.Connect([this, startFrame, fn = std::move(fn)] {
    if (GetClock().frameCount > startFrame) fn();
  });
}

double FrameTicker::Now(TimeBase base) const {
  const engine::Clock& c = GetClock();
  return base == TimeBase::Game ? c.time : c.realtime;
}

}  // namespace rx
